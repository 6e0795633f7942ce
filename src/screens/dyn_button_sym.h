#pragma once
// The programme button: `designButton`, the button base, and `dynButton_sym`, the button
// of the gallery that is also the running-programme control.
//
// In the gallery it stands at its catalogue place; while its programme runs it stands
// enlarged (1.5 times the symbol as drawn) at the top middle of the stage and pulses;
// halted it stays there still; when the programme ends it goes back, greyed. The button
// sends no message of its own: a tap only dims it, and the handlers that the controller
// and the connection screen add decide what a tap means.
//
// Sizes: the symbol is drawn kSize x kSize units; setWidth and setHeight scale it to the
// size asked for, and width() and height() answer the drawn size times the scale.

#include <cstdint>
#include <memory>
#include <string>

#include "core/clone_text.h"
#include "runtime/display/clip.h"
#include "runtime/display/text_field.h"
#include "runtime/display/tween.h"

namespace mivra {

class AB_sym;
class BtnBack_sym;
class ErrorStrings;
class dauer;
class exit_sym;
class iconLoad_sym;

class designButton : public Clip {
public:
    static constexpr double kSize = 150;
    static constexpr double SCHRIFTHEIGHT = 15;
    static constexpr std::uint32_t kGrey = 0xC0C0C0;
    static constexpr double kPulseFactor = 1.05;
    static constexpr double kTappedAlpha = 0.4;

    designButton();
    ~designButton() override;

    virtual void init(const std::string& fileName, int page);
    virtual void enableButton();
    virtual void disableButtonAni();
    void enableButtonAni();
    void stopButtonAni();
    void setFree() { freigegeben = true; }
    bool getFree() const { return freigegeben; }
    void pendingON() { isPending = true; }
    void pendingOFF();
    void clickableTrue() { isClickable = true; }
    void clickableFalse() { isClickable = false; }
    // The label's text (the original's `setName`), centred on the drawn width.
    void setLabelText(const std::string& text);
    void setAnimate(double seconds) { anyTime = seconds; }
    void setHilfeBildURL(const std::string& fileName) { hilfeURLString = fileName; }
    int getSeite() const { return _seite; }

    double width() const override { return kSize * scaleX(); }
    double height() const override { return kSize * scaleY(); }
    void setWidth(double w) override { setScaleX(w / kSize); }
    void setHeight(double h) override { setScaleY(h / kSize); }

    bool pulsing() const { return static_cast<bool>(pulseX_); }
    const std::shared_ptr<TextField>& label() const { return label_; }

    // Help fields, filled by the controller before the help dialog opens.
    std::string hilfeText = "Button Hilfetext Dummy";
    std::string hilfeLabelText = "Button HilfeLabelText Dummy";
    std::string hilfeURLString = "ButtonHilfeURLDummy";
    std::string hilfeDauerString_txt;

    bool aktiv = false;
    double anyTime = 0;  // half-period of the pulse, seconds
    bool isClickable = false;
    bool isPending = false;
    double X_ur = 0, Y_ur = 0, X_scale_ur = 1, Y_scale_ur = 1;
    double Xmiddle = 0, Ymiddle = 90;
    double vergroesserung = 1.5;
    bool freigegeben = false;
    int _seite = 0;

protected:
    void showFrame(int frame) override;
    void centreLabel();
    std::shared_ptr<TextField> label_;

private:
    void startPulse(double factor);
    void stopPulse();
    void onTap();

    double refWidth_ = kSize, refHeight_ = kSize;
    double pulseStartX_ = 0, pulseStartY_ = 0, pulseStartW_ = 0, pulseStartH_ = 0;
    std::unique_ptr<Tween> pulseX_, pulseY_, pulseW_, pulseH_;
    cloneText maker_;
};

class dynButton_sym : public designButton {
public:
    dynButton_sym();

    void init(const std::string& fileName, int page) override;
    void enableButton() override;
    void disableButtonAni() override;
    void disableMC() { disableButtonAni(); }
    void setBackcolor(std::uint32_t rgb);
    std::uint32_t getBackcolor() const { return backColor; }
    void setABVisibility(bool visible);
    void setABColor(const std::string& letterA, const std::string& letterB, std::uint32_t colorA,
                    std::uint32_t colorB, bool showB);
    // Handed on to the ring, which takes its words from it; owned by the caller.
    void setErrorStrings(ErrorStrings* texts);

    bool hasStatus = false;
    std::uint32_t backColor = kGrey;

    const std::shared_ptr<BtnBack_sym>& back_mc() const { return back_; }
    const std::shared_ptr<iconLoad_sym>& iconLoad_mc() const { return iconLoad_; }
    const std::shared_ptr<dauer>& dauer_mc() const { return dauer_; }
    const std::shared_ptr<AB_sym>& ab_mc() const { return ab_; }
    const std::shared_ptr<exit_sym>& exit_mc() const { return exit_; }
    const std::shared_ptr<Clip>& step_mc() const { return step_; }

private:
    std::shared_ptr<BtnBack_sym> back_;
    std::shared_ptr<iconLoad_sym> iconLoad_;
    std::shared_ptr<dauer> dauer_;
    std::shared_ptr<AB_sym> ab_;
    std::shared_ptr<exit_sym> exit_;
    std::shared_ptr<Clip> step_;
};

}  // namespace mivra
