#pragma once
// The QR scanner of the desktop: the "camera" is a picture file, decoded with ZXing.
// A picture with a QR code reports the code; one without, or a file that cannot be read,
// ends the scan as cancelled. Without a picture source the scanner counts as not supported.

#include <functional>

#include "platform/qr_scanner.h"

namespace mivra::platform {

class PictureQrScanner : public QrScanner {
public:
    // Names the picture to read at each start ("" when the user chose none).
    using PictureSource = std::function<std::string()>;

    explicit PictureQrScanner(PictureSource source) : source_(std::move(source)) {}
    // A fixed picture file (a setting of the app).
    static PictureSource file(std::string path);

    bool isSupported() const override { return static_cast<bool>(source_); }
    std::string version() const override;
    bool start(const QrScanOptions& options) override;

    // The QR codes in a picture, in ZXing's order (none for an unreadable file).
    static std::vector<QrCode> decode(const std::string& path);

private:
    PictureSource source_;
};

}  // namespace mivra::platform
