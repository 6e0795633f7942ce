#pragma once
// The intensity control of a running programme: the device's present intensity as a
// number in percent and as a disc whose size follows it (full size at 100 %, larger
// above), with a minus and a plus tap area.
//
// The control only asks: a tap dims it to 0.4 and sends ("intensitaet", {key
// "INTENSITAET", value "Minus" | "Plus"}); the controller has the devices change the
// intensity and shows the answer with setIntensitaet, which brightens the control at
// once. The end of every disc animation brightens it too. Taps are neither counted nor
// limited.

#include <memory>

#include "runtime/display/clip.h"
#include "runtime/display/graphics.h"
#include "runtime/display/text_field.h"
#include "runtime/display/tween.h"
#include "runtime/signal.h"

namespace mivra {

class intensitaet : public Clip {
public:
    static constexpr const char* kChannel = "intensitaet";
    static constexpr const char* kKey = "INTENSITAET";
    static constexpr const char* kMinus = "Minus";
    static constexpr const char* kPlus = "Plus";
    static constexpr double kDimmed = 0.4;
    static constexpr double kBlendMs = 1000;
    static constexpr double kWidth = 440, kHeight = 220;
    static constexpr double kDiscRadius = 90;  // at 100 %

    intensitaet();
    ~intensitaet() override;

    // Shows the value (percent) as "<value> %", sends the disc towards value / 100 and
    // brightens the control.
    void setIntensitaet(double percent);
    // 0, no text, the disc shrinks to nothing.
    void reset();

    double intensitaetsBetrag() const { return betrag_; }
    ChannelSignal signal;

    const std::shared_ptr<Sprite>& minus_mc() const { return minus_; }
    const std::shared_ptr<Sprite>& plus_mc() const { return plus_; }
    const std::shared_ptr<Shape>& backIntensitaet_mc() const { return disc_; }
    const std::shared_ptr<TextField>& intensitaet_txt() const { return text_; }
    bool animating() const { return scaleX_ && scaleX_->running(); }

private:
    void tapped(const char* word);
    void blend(double target);

    double betrag_ = 0;
    std::shared_ptr<Sprite> minus_, plus_;
    std::shared_ptr<Shape> disc_;
    std::shared_ptr<TextField> text_;
    std::unique_ptr<Tween> scaleX_, scaleY_;
};

}  // namespace mivra
