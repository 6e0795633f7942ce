// The QR scanner: the picture scanner over ZXing with a code made here, and the fake's reports.

#include <QImage>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <gtest/gtest.h>

#include "platform/picture_qr_scanner.h"
#include "support/fixtures.h"

namespace mivra::platform {
namespace {

class QrScannerTest : public test::VirtualClockTest {
protected:
    ~QrScannerTest() override { QrScanner::reset(); }

    // A picture of a QR code holding `text`, on a white page, saved as PNG.
    std::string qrPicture(const std::string& text, const std::string& name) {
        // The margin leaves a white border around the code, which readers need to find its edges.
        // The picture takes its size from the matrix, not from the requested 240.
        const auto matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(text, 240, 240);
        QImage picture(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < matrix.height(); ++y)
            for (int x = 0; x < matrix.width(); ++x) picture.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        const std::string path = appDir() + "/" + name;
        // Not a fatal check, since those cannot be used in a function that returns a value.
        EXPECT_TRUE(picture.save(QString::fromStdString(path)));
        return path;
    }
    // The listeners write into this fixture, so a scanner must not report after the fixture has
    // gone.
    void listen(QrScanner& s) {
        s.codeFound.add([this](const QrCode& c) { heard.push_back("code " + c.text); });
        s.cancelled.add([this] { heard.push_back("cancelled"); });
    }
    std::vector<std::string> heard;
};

TEST_F(QrScannerTest, PictureScannerReportsTheCodeOrACancelThroughTheLoop) {
    const std::string good = qrPicture("AB:CD:EF:01:23:45", "code.png");
    QImage blank(200, 200, QImage::Format_Grayscale8);
    blank.fill(Qt::white);
    const std::string empty = appDir() + "/blank.png";
    blank.save(QString::fromStdString(empty));

    std::string next = good;
    // The scanner asks this function for a path on each start. It refers to next, so changing that
    // variable picks the picture for the following scan.
    PictureQrScanner scanner([&next] { return next; });
    listen(scanner);
    EXPECT_TRUE(scanner.isSupported());
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix.
    EXPECT_EQ(scanner.version().rfind("ZXing ", 0), 0u);

    EXPECT_TRUE(scanner.start({}));
    EXPECT_TRUE(heard.empty()) << "reported inside start";
    runDue();
    // A page without a code, a file that is not there and no path at all end the same way, as a
    // cancel. The caller always gets a report and is not left waiting.
    for (const auto& path : {empty, appDir() + "/missing.png", std::string()}) {
        next = path;
        scanner.start({});
        runDue();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"code AB:CD:EF:01:23:45", "cancelled", "cancelled", "cancelled"}));

    const auto codes = PictureQrScanner::decode(good);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].bounds.size(), 8u);
}

TEST_F(QrScannerTest, ScannerWithoutAPictureSourceIsNotSupported) {
    // Without a function to ask for a picture the scanner says so up front, and start returns
    // false instead of reporting a cancel.
    PictureQrScanner scanner(nullptr);
    EXPECT_FALSE(scanner.isSupported());
    EXPECT_FALSE(scanner.start({}));
}

TEST_F(QrScannerTest, StopDropsAReportStillQueued) {
    auto& fake = QrScanner::use<RecordingQrScanner>();
    listen(fake);
    QrScanOptions options;
    options.scanlinesDown = 2;
    EXPECT_TRUE(fake.start(options));
    fake.findCode("any text at all");
    // The code was found but its report is still queued; stop has to drop it, so that no result
    // arrives after the caller has given up.
    fake.stop();
    runDue();
    EXPECT_TRUE(heard.empty());
    // Stop drops what was queued at that moment and does not silence the recorder: a code found
    // later is reported.
    fake.findCode("any text at all");
    runDue();
    EXPECT_EQ(heard, (std::vector<std::string>{"code any text at all"}));
    ASSERT_EQ(fake.starts().size(), 1u);
    // This test sets only scanlinesDown, so the value seen here is the option's default.
    EXPECT_EQ(fake.starts()[0].backgroundColour, 0xF0F0F0u);
    fake.setStartFails(true);
    EXPECT_FALSE(fake.start(options));
}

}  // namespace
}  // namespace mivra::platform
