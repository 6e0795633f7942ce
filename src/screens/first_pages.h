#pragma once
// The first screens a user meets: the start logo (with the permission hint), the
// second page (greeting, or the way to the store when this app version can no longer
// serve) and the disclaimer (terms of use), which must be accepted once.

#include <memory>
#include <string>
#include <vector>

#include "core/clone_text.h"
#include "runtime/display/clip.h"
#include "runtime/display/components/scroll_bar.h"
#include "runtime/signal.h"
#include "runtime/timer.h"
#include "screens/screen_parts.h"

namespace mivra {

class ErrorStrings;

// The endless turning spinner of the start logo and of the gallery's cover.
class circle_in_circle_stage : public Clip {
public:
    static constexpr int kFrames = 24;
    static constexpr double kRadius = 28;
    circle_in_circle_stage();

protected:
    void showFrame(int frame) override;
};

// The button of the second page and of the disclaimer; no code of its own.
class eol_btn : public screens::LabelButton {
public:
    static constexpr double kWidth = 400, kHeight = 64;
    explicit eol_btn(double width = kWidth);
    const std::shared_ptr<TextField>& okbut_txt() const { return label(); }
};

// The permission hint on the start logo: a tap anywhere on it walks the permissions again.
class hinweis_sym : public Sprite {
public:
    hinweis_sym();
    void init(ErrorStrings* texts);
    const std::shared_ptr<TextField>& hinweis_txt() const { return text_; }
    const std::shared_ptr<screens::LabelButton>& hinweis_btn() const { return button_; }
    // The button's label field.
    const std::shared_ptr<TextField>& okBtn_txt() const { return button_->label(); }

private:
    std::shared_ptr<TextField> text_;
    std::shared_ptr<screens::LabelButton> button_;
    cloneText maker_;
};

class Seite2_sym : public Clip {
public:
    static constexpr const char* kChannel = "Seite2";
    // What the page tells on kChannel: it has come in, and its OK was tapped.
    static constexpr const char* kKeyEntered = "ONENTERINGFRAME";
    static constexpr const char* kEntered = "Seite2_geladen";
    static constexpr const char* kKeyOkClicked = "OK_CLICKED";
    static constexpr const char* kOk = "Seite2_Ok";
    enum class Variant { Normal, EndOfLife, WrongVersion };

    Seite2_sym();
    // The variant as the state registry says now.
    static Variant variant();
    // Sets the texts of the variant; owned by the caller.
    void setErrorStrings(ErrorStrings* texts);

    ChannelSignal signal;
    const std::shared_ptr<TextField>& titelText_txt() const { return title_; }
    const std::shared_ptr<TextField>& basisText_txt() const { return body_; }
    const std::shared_ptr<ScrollBar>& basisText_scrollbar() const { return scroll_; }
    const std::shared_ptr<eol_btn>& logoOk_btn() const { return button_; }
    const std::shared_ptr<Sprite>& DatenschutzBtn() const { return privacy_; }

private:
    void onButton();
    void onFirstFrame();

    ErrorStrings* texts_ = nullptr;
    std::shared_ptr<TextField> title_, body_;
    std::shared_ptr<ScrollBar> scroll_;
    std::shared_ptr<eol_btn> button_;
    std::shared_ptr<Sprite> privacy_;
    cloneText maker_;
};

class disclaimer_sym : public Sprite {
public:
    static constexpr const char* kChannel = "disclaimer";
    static constexpr const char* kKey = "DISCLAIMER";
    static constexpr const char* kAccepted = "DISCLAIMER_OK";

    disclaimer_sym();
    void setErrorStrings(ErrorStrings* texts) { texts_ = texts; }
    // Sets title, the HTML body (restricted subset, loads nothing) and the button.
    void init();

    ChannelSignal signal;
    const std::shared_ptr<TextField>& agbTitel() const { return title_; }
    const std::shared_ptr<TextField>& disclaimer_ta() const { return body_; }
    const std::shared_ptr<ScrollBar>& disclaimer_ta_scrollbar() const { return scroll_; }
    const std::shared_ptr<eol_btn>& OK_but() const { return button_; }

private:
    ErrorStrings* texts_ = nullptr;
    std::shared_ptr<TextField> title_, body_;
    std::shared_ptr<ScrollBar> scroll_;
    std::shared_ptr<eol_btn> button_;
    cloneText maker_;
};

class StartLogo_sym : public Clip {
public:
    static constexpr double wartezeit = 5000;  // ms from gotoSeite2 to the second page

    StartLogo_sym();

    // 5,000 ms later: the affirmation hides and the second page shows (its signals are
    // passed on from then on). Each call arms its own timer; later firings change nothing.
    void gotoSeite2();
    // The key's text (the key and " nt" without a table) as the affirmation line.
    void setAffirmation(ErrorStrings* texts, const std::string& key);

    ChannelSignal signal;
    const std::shared_ptr<circle_in_circle_stage>& circleInCircle_mc() const { return spinner_; }
    const std::shared_ptr<TextField>& affirmation_txt() const { return affirmation_; }
    const std::shared_ptr<hinweis_sym>& hinweis_mc() const { return hinweis_; }
    // The second page; on the tree (and so past its first frame) once the second frame shows.
    const std::shared_ptr<Seite2_sym>& seite2_mc() const { return seite2_; }

protected:
    void showFrame(int frame) override;

private:
    std::shared_ptr<Sprite> frame1_;
    std::shared_ptr<circle_in_circle_stage> spinner_;
    std::shared_ptr<TextField> affirmation_;
    std::shared_ptr<hinweis_sym> hinweis_;
    std::shared_ptr<Seite2_sym> seite2_;
    std::vector<std::unique_ptr<Timer>> timers_;
    cloneText maker_;
};

}  // namespace mivra
