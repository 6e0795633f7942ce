#pragma once
// The QR-code scanner: whether there is one, a scan with options, stop, and its two reports:
// "code found" with the code's text (and where in the picture it was) and "cancelled".
// The reports come through the loop, never inside start(); a stop drops reports still queued.
//
// The default is RecordingQrScanner (tests); the app installs PictureQrScanner, which reads
// the code from a picture file in place of the camera.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/facility.h"
#include "platform/reports.h"
#include "runtime/signal.h"

namespace mivra::platform {

// What the connection screen asks of the scan activity.
struct QrScanOptions {
    bool qrOnly = true;
    int scanlinesAcross = 1;
    int scanlinesDown = 2;
    std::uint32_t backgroundColour = 0xF0F0F0;
    std::uint32_t textColour = 0xCE3BA8;
    bool ownOverlay = false;
    bool rearCamera = true;
    bool autoTorch = true;
    int refocusInterval = 1;
};

struct QrCode {
    std::string text;
    int orientation = 0;  // degrees
    // The code's corners in picture pixels: x, y of top left, top right, bottom right, bottom left.
    std::vector<int> bounds;
};

class QrScanner : public Facility<QrScanner> {
public:
    virtual ~QrScanner() = default;

    virtual bool isSupported() const = 0;
    virtual std::string version() const = 0;
    // Opens the scan; false when it could not be opened (nothing is reported then).
    virtual bool start(const QrScanOptions& options) = 0;
    // Ends an open scan; its queued report is dropped.
    void stop() { reports_.dropAll(); }

    Signal<const QrCode&> codeFound;
    Signal<> cancelled;

    static std::unique_ptr<QrScanner> makeDefault();

protected:
    void reportCode(QrCode code);
    void reportCancelled();

private:
    Reports reports_;
};

// Scans nothing by itself: records each start and stop; the test says what the user did.
class RecordingQrScanner : public QrScanner {
public:
    bool isSupported() const override { return supported_; }
    std::string version() const override { return "1.0.0"; }
    bool start(const QrScanOptions& options) override;

    void setSupported(bool on) { supported_ = on; }
    // The next starts fail to open.
    void setStartFails(bool on) { startFails_ = on; }
    const std::vector<QrScanOptions>& starts() const { return starts_; }
    // The user held a code in front of the camera / left the scan.
    void findCode(const std::string& text) { reportCode(QrCode{text, 0, {}}); }
    void cancel() { reportCancelled(); }

private:
    bool supported_ = true;
    bool startFails_ = false;
    std::vector<QrScanOptions> starts_;
};

}  // namespace mivra::platform
