#pragma once
// The header across the top of the screen: battery charge and signal strength of the
// paired device, or of devices A and B, each in its own row.

#include <memory>

#include "runtime/display/clip.h"
#include "runtime/display/text_field.h"

namespace mivra {

// The battery: a neutral battery outline (always its seventh frame) and the charge as
// text; the level is told by the text alone.
class battery_sym : public Clip {
public:
    static constexpr std::uint32_t kChargingColor = 0xFF0000;
    static constexpr std::uint32_t kNormalColor = 0x999999;
    static constexpr int kShownFrame = 7;

    battery_sym();
    // A charge above 100 means charging, at charge - 100. Answers the charging flag.
    bool show(int charge);
    const std::shared_ptr<TextField>& ladeZustand_mc() const { return ladeZustand_; }

protected:
    void showFrame(int frame) override;

private:
    std::shared_ptr<TextField> ladeZustand_;
};

// The signal strength in five steps, frame 1 the weakest.
class wireless_sym : public Clip {
public:
    wireless_sym();
    // dBm: <= -90 frame 1, up to -80 frame 2, up to -65 frame 3, below -50 frame 4,
    // from -50 frame 5 (a reading of exactly -80 or -65 takes the weaker frame).
    void show(double dBm);
    static int frameFor(double dBm);

protected:
    void showFrame(int frame) override;
};

class header_sym : public Clip {
public:
    static constexpr double kWidth = 480;
    static constexpr double kHeight = 80;

    header_sym();

    // Lays the header out for the stored device mode, then shows the charge of A.
    bool showBattery(int charge);
    bool showBattery_B(int charge);
    void showWireless(double dBm);
    void showWireless_B(double dBm);
    // 1: one row in the middle; 2: rows A and B with their labels; other values: no change.
    void einOderZweiKanal(int mode);
    int layout() const { return layout_; }

    const std::shared_ptr<battery_sym>& battery_mc() const { return battery_; }
    const std::shared_ptr<battery_sym>& battery_B_mc() const { return batteryB_; }
    const std::shared_ptr<wireless_sym>& wireless_mc() const { return wireless_; }
    const std::shared_ptr<wireless_sym>& wireless_B_mc() const { return wirelessB_; }
    const std::shared_ptr<TextField>& deviceBez_txt() const { return label_; }
    const std::shared_ptr<TextField>& deviceBez_B_txt() const { return labelB_; }

private:
    void placeRowA(double centreY);

    std::shared_ptr<battery_sym> battery_, batteryB_;
    std::shared_ptr<wireless_sym> wireless_, wirelessB_;
    std::shared_ptr<TextField> label_, labelB_;
    int layout_ = 1;
};

}  // namespace mivra
