/*
 * Reads QR codes out of a picture file whose path comes from source_. start asks the source for
 * the path, decode turns the picture grey and searches it, and the outcome leaves through
 * reportCode or reportCancelled. An unreadable picture and one without a code end the same way, as
 * cancelled.
 */
#include "platform/picture_qr_scanner.h"

#include <QImage>
#include <QString>
// Results in UTF-8 (the library's wide-text form is being retired).
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <ZXing/ZXVersion.h>

#include "platform/platform_trace.h"

namespace mivra::platform {

PictureQrScanner::PictureSource PictureQrScanner::file(std::string path) {
    return [path] { return path; };
}

std::string PictureQrScanner::version() const {
    return "ZXing " + std::to_string(ZXING_VERSION_MAJOR) + "." + std::to_string(ZXING_VERSION_MINOR) + "." +
           std::to_string(ZXING_VERSION_PATCH);
}

std::vector<QrCode> PictureQrScanner::decode(const std::string& path) {
    QImage picture(QString::fromStdString(path));
    if (picture.isNull()) return {};
    picture = picture.convertToFormat(QImage::Format_Grayscale8);
    // The view borrows the picture's pixels, so picture must live until the codes are read. QImage
    // pads rows to four bytes, so the row length is passed too: a width of 101 takes 104 bytes.
    const ZXing::ImageView view(picture.constBits(), picture.width(), picture.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(picture.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    std::vector<QrCode> codes;
    for (const auto& r : ZXing::ReadBarcodes(view, hints)) {
        if (!r.isValid()) continue;
        QrCode code{r.text(), r.orientation(), {}};
        // Four corners give eight numbers, x before y.
        for (const auto& p : r.position()) {
            code.bounds.push_back(p.x);
            code.bounds.push_back(p.y);
        }
        codes.push_back(std::move(code));
    }
    return codes;
}

bool PictureQrScanner::start(const QrScanOptions&) {
    // False only without a source; an empty path counts as a cancelled scan that did start.
    if (!source_) return false;
    const std::string path = source_();
    if (path.empty()) {
        reportCancelled();
        return true;
    }
    auto codes = decode(path);
    if (codes.empty()) {
        trace("QrScanner", "no QR code in the picture");
        reportCancelled();
    } else {
        // Further codes in the same picture are left out.
        reportCode(std::move(codes.front()));
    }
    return true;
}

}  // namespace mivra::platform
