#pragma once
// The small text screens and buttons: the text page (privacy statement, contact,
// imprint) with its scroll bar, the scan screen's text button, the plain buttons of the
// web screen and the feedback, the information button and the page background.

#include <memory>
#include <string>

#include "core/clone_text.h"
#include "runtime/display/clip.h"
#include "runtime/display/components/scroll_bar.h"
#include "runtime/display/text_field.h"
#include "screens/screen_parts.h"

namespace mivra {

class ErrorStrings;

// One titled page of HTML text (the restricted subset, which loads nothing) with a
// vertical scroll bar that fits the text last given. Hidden when built.
class kontakt_sym : public Clip {
public:
    static constexpr double kBodyX = 30, kBodyY = 170, kBodyW = 390, kBodyH = 590;

    kontakt_sym();
    // The title in the current language's font; the bar is pointed at the body again.
    void setLabel(const std::string& title);
    // A new body in the current language's font, left-aligned, with the HTML text; the
    // bar is bound to it and fits it.
    void setText(const std::string& html);

    const std::shared_ptr<TextField>& label_txt() const { return title_; }
    const std::shared_ptr<TextField>& kontakt_ta() const { return body_; }
    const std::shared_ptr<ScrollBar>& kontakt_ta_scrollbar() const { return bar_; }

private:
    std::shared_ptr<TextField> title_, body_;
    std::shared_ptr<ScrollBar> bar_;
    cloneText maker_;
};

// The scan screen's offer to learn about the device: a text with " >" behind it.
class interessiert_sym : public Clip {
public:
    static constexpr double kWidth = 380, kHeight = 64;
    interessiert_sym();
    // The key's text and " >", in the current language's font, keeping the label's format.
    void setText(const std::string& key, ErrorStrings* texts);
    const std::shared_ptr<TextField>& label_txt() const { return label_; }

private:
    std::shared_ptr<TextField> label_;
    cloneText maker_;
};

// The exit button of the web and document screen.
class weiter_btn : public screens::LabelButton {
public:
    static constexpr double kWidth = 200, kHeight = 64;
    weiter_btn();
};

// The OK button of the end-of-programme feedback; its label is set by the feedback.
class weiter_btnCopy_sym : public screens::LabelButton {
public:
    static constexpr double kWidth = 200, kHeight = 64;
    weiter_btnCopy_sym();
};

// The information button: a round "i"; the controller keeps it hidden.
class info_btn : public Sprite {
public:
    static constexpr double kSize = 64;
    info_btn();
};

// The controller's page background: the whole stage in the background colour.
class background_sym : public Sprite {
public:
    background_sym();
};

}  // namespace mivra
