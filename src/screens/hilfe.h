#pragma once
// The programme help dialog: a full-screen panel in the programme's colour with the
// programme's picture, name, a duration line and its help text, and a set of buttons.
// Every button hides the dialog and sends one answer on channel "hilfe" with key
// "BUTTONCLICKED": "Hilfe_OK" (Start), "Hilfe_Weiter" (Weiter), or "Hilfe_NO " and the
// name of the button the dialog was filled from (Abbrechen and the close arrow).

#include <cstdint>
#include <memory>
#include <string>

#include "core/clone_text.h"
#include "runtime/display/components/scroll_bar.h"
#include "runtime/display/display_object.h"
#include "runtime/display/picture.h"
#include "runtime/signal.h"
#include "screens/screen_parts.h"

namespace mivra {

class ErrorStrings;
class backHolder_sym;
class dynButton_sym;

// The dialog's drawn buttons, each with one label field; no behaviour of their own.
class HelpButton : public screens::LabelButton {
public:
    static constexpr double kWidth = 190, kHeight = 64;
    enum class Look { Filled, Outlined, White };
    HelpButton(const std::string& labelName, Look look);
};
class Start_btn_sym : public HelpButton {
public:
    Start_btn_sym() : HelpButton("OK_btn_txt", Look::Filled) {}
};
class Abbrechen_btn_sym : public HelpButton {
public:
    Abbrechen_btn_sym() : HelpButton("NO_btn_txt", Look::Outlined) {}
};
class weiterWeiss_btn_sym : public HelpButton {
public:
    weiterWeiss_btn_sym() : HelpButton("Weiter_btn_txt", Look::White) {}
};

class hilfe : public Sprite {
public:
    static constexpr const char* kChannel = "hilfe";
    // The answer on kChannel: {kKey, kStart | kWeiter | kNo followed by the button's name}.
    static constexpr const char* kKey = "BUTTONCLICKED";
    static constexpr const char* kStart = "Hilfe_OK";
    static constexpr const char* kWeiter = "Hilfe_Weiter";
    static constexpr const char* kNo = "Hilfe_NO ";
    static constexpr double kPictureSide = 315;
    static constexpr double kPictureX = 82, kPictureY = 2;

    hilfe();

    // Owned by the caller (the catalogue store). Labels the buttons.
    void setErrorStrings(ErrorStrings* texts);
    void setAutoFlag(bool flag) { autoFlag_ = flag; }
    void setPlayFlag(bool flag) { playFlag_ = flag; }
    void setHilfeGivenMC(const std::shared_ptr<dynButton_sym>& button, double elapsedSeconds);
    void setButtonsWeiter(bool weiter);
    void setNoButton();

    std::shared_ptr<dynButton_sym> givenMC;
    ChannelSignal signal;

    const std::shared_ptr<Sprite>& hilfeBack_mc() const { return back_; }
    const std::shared_ptr<Sprite>& hilfeBildback_mc() const { return pictureHolder_; }
    const std::shared_ptr<TextField>& hilfe_lbl() const { return name_; }
    const std::shared_ptr<TextField>& hilfeDauer_txt() const { return duration_; }
    const std::shared_ptr<TextField>& hilfeText_ta() const { return text_; }
    const std::shared_ptr<ScrollBar>& test_sc() const { return scroll_; }
    const std::shared_ptr<Sprite>& blende_mc() const { return fade_; }
    const std::shared_ptr<Start_btn_sym>& OK_btn() const { return ok_; }
    const std::shared_ptr<Abbrechen_btn_sym>& NO_btn() const { return no_; }
    const std::shared_ptr<weiterWeiss_btn_sym>& weiterWeiss_btn() const { return weiter_; }
    const std::shared_ptr<backHolder_sym>& NOoben_btn() const { return close_; }
    // The picture whose load is under way, if any.
    const std::shared_ptr<Picture>& pendingPicture() const { return pending_; }

private:
    std::string word(const std::string& key) const;
    void answer(const std::string& buttonName, const std::string& value);
    void pictureLoaded(const std::shared_ptr<Picture>& picture);

    ErrorStrings* texts_ = nullptr;
    bool autoFlag_ = false, playFlag_ = false;
    std::shared_ptr<Sprite> back_, pictureHolder_, fade_;
    std::shared_ptr<TextField> name_, duration_, text_;
    std::shared_ptr<ScrollBar> scroll_;
    std::shared_ptr<Start_btn_sym> ok_;
    std::shared_ptr<Abbrechen_btn_sym> no_;
    std::shared_ptr<weiterWeiss_btn_sym> weiter_;
    std::shared_ptr<backHolder_sym> close_;
    std::shared_ptr<Picture> pending_;
    cloneText maker_;
};

}  // namespace mivra
