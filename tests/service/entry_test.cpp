// The entry form: the typing rule, the keyboard, the QR code (a picture with a good code, a
// bad code, no scanner) and Connect against the last scan.

#include <QImage>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "platform/picture_qr_scanner.h"
#include "runtime/display/display_events.h"
#include "screens/small_controls.h"
#include "service_fixture.h"

namespace mivra::test {
namespace {

using H = service_sym_handler;

// Fills the address field by keyboard, by direct text or by a scanned QR picture, then taps
// Connect and checks the field, the box colour, the stored settings and the addresses reported in
// connectButton. Connect accepts an address when the last scan, held in the hub's device list,
// contains it, so tests that expect success call scanSaw() first. Scan results arrive through the
// event loop and need runDue(). A changed scanner needs remakeScreen(), which builds the screen
// again and shows the form.
class EntryTest : public ServiceTest {
protected:
    // The screen made again over another scanner.
    void remakeScreen() {
        // The old screen leaves the stage and is released before the new one is made. Clearing the
        // sent messages in between keeps those of the old screen out of the checks.
        stage->removeChild(screen);
        screen.reset();
        sent.clear();
        makeScreen();
        showForm();
    }
    // Takes the way of a real hub message: the screen hears the status on the hub's signal and
    // shows the form.
    void showForm() { hub().signal.dispatch(H::kServiceSym, signalRecord(H::blueToothStatus, Value(H::NEWDEVICEFOUND))); }
    // The last scan saw these devices.
    static void scanSaw(std::initializer_list<const char*> addresses) {
        Value list = Value::list();
        for (const char* a : addresses) list.push(Value::record({{"SystemID", Value(a)}, {"Name", Value("Mivra")}}));
        hub().AryBLeDevices = list;
    }
    // Goes through the focus, one character at a time, so the typing rule sees every step.
    // Characters sent after the keyboard has closed find no field. Tests that need malformed text
    // use setText() instead.
    void type(const std::string& text) {
        stage->setFocus(screen->sysIDin_txt);
        for (char c : text) stage->keyText(std::string(1, c));
    }
    // Sends the click straight to the object, so its place on the stage does not matter.
    void tap(DisplayObject& o) { o.dispatchEvent(MouseEvent(MouseEvent::CLICK, 0, 0, 0, 0)); }
    std::string qrPicture(const std::string& text) {
        // The margin of 4 modules is the quiet zone a reader needs around a QR code.
        const auto matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(text, 240, 240);
        QImage picture(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < matrix.height(); ++y)
            for (int x = 0; x < matrix.width(); ++x) picture.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        const std::string path = appDir() + "/qr.png";
        EXPECT_TRUE(picture.save(QString::fromStdString(path)));
        return path;
    }
    void usePicture(const std::string& path) {
        platform::QrScanner::use<platform::PictureQrScanner>(platform::PictureQrScanner::file(path));
        remakeScreen();
    }
};

TEST(TypingRule, ColonsComeAndGoAtTheGroupEnds) {
    struct Case {
        const char* text;
        // Length of the text before the edit. Comparing it with the new length tells typing from
        // deleting.
        int last;
        const char* after;
        bool close;
    };
    // A group's second digit brings its colon: ab, grown from 1 to 2, becomes ab:. The sixth group
    // gets none, since the address is complete at 17 characters and the keyboard closes. Deleting
    // the first digit of a group, 16 down to 15, leaves the colon before it alone.
    const Case cases[] = {
        {"a", 0, "a", false},         {"ab", 1, "ab:", false},
        {"AB", 3, "A", false},        // deleting the colon takes the group's second digit too
        {"AB:C", 3, "AB:C", false},   {"AB:CD", 4, "AB:CD:", false},
        {"AB:CD:EF:01:23:4", 15, "AB:CD:EF:01:23:4", false},
        {"AB:CD:EF:01:23:45", 16, "AB:CD:EF:01:23:45", true},
        {"AB:CD:EF:01:23:", 16, "AB:CD:EF:01:23:", false},
    };
    for (const auto& c : cases) {
        const auto step = service_sym::typingRule(c.text, c.last);
        EXPECT_EQ(step.text, c.after) << c.text;
        EXPECT_EQ(step.closeKeyboard, c.close) << c.text;
    }
}

TEST_F(EntryTest, TypingFillsInTheColonsIgnoresOtherCharactersAndClosesTheKeyboardAtTheEnd) {
    showForm();
    // The typed colon, the space and the g are dropped. The colon in the result comes from the
    // rule, after the b.
    type("a:b g");
    EXPECT_EQ(screen->sysIDin_txt->text(), "ab:");
    // Ten digits complete the address. The final 6 arrives after the keyboard has closed and
    // changes nothing.
    type("cdef0123456");
    EXPECT_EQ(screen->sysIDin_txt->text(), "ab:cd:ef:01:23:45");
    EXPECT_EQ(stage->focus(), nullptr) << "17 characters close the keyboard";
    EXPECT_TRUE(screen->macBtnConnect->visible()) << "the first close shows Connect";
    EXPECT_FALSE(screen->barcodeScan_btn->visible());
    // Setting and clearing the focus is a second closing of the keyboard.
    stage->setFocus(screen->sysIDin_txt);
    stage->setFocus(nullptr);
    EXPECT_TRUE(screen->barcodeScan_btn->visible()) << "a later close shows the QR button again";
}

TEST_F(EntryTest, ConnectAcceptsALowerCaseAddressTheScanSaw) {
    scanSaw({"AB:CD:EF:01:23:45"});
    // Puts the registry on a different record so that the last check proves Connect ties it to the
    // settings' record again. Otherwise the values could land where the settings never read them.
    Stati::getInstance().setSoStatus(StoredObject::detached());  // the registry on another record
    showForm();
    type("abcdef012345");
    tap(*screen->macBtnConnect);
    // The address is turned to upper case before it is compared and stored, in the form the scan
    // list uses.
    EXPECT_EQ(screen->sysIDin_txt->text(), "AB:CD:EF:01:23:45");
    EXPECT_EQ(settings().address(), "AB:CD:EF:01:23:45");
    EXPECT_EQ(settings().address_B(), "");
    EXPECT_EQ(hub().macAdress_str, "AB:CD:EF:01:23:45");
    EXPECT_EQ(connectButton, (std::vector<std::string>{"AB:CD:EF:01:23:45"}));
    EXPECT_FALSE(screen->sysIDin_txt->visible());
    EXPECT_FALSE(screen->macBtnConnect->visible());
    // kanal, modus and runmode went into the settings' own record.
    EXPECT_EQ(settings().kanal(), 1);
    EXPECT_EQ(settings().modus(), 1);
    EXPECT_EQ(Stati::getInstance().runmode(), 1);
    EXPECT_EQ(Stati::getInstance().soStatus(), settings().SO());
}

TEST_F(EntryTest, RefusedEntries) {
    scanSaw({"AB:CD:EF:01:23:45"});
    struct Case {
        const char* text;
        bool message;
    };
    // The message appears for the address ending in 46, which is well formed but was not seen by
    // the scan. Incomplete text, wrong separators, an empty field and the address of zeros just
    // turn the box red.
    const Case cases[] = {{"AB:CD:EF:01:23:4", false}, {"AB-CD-EF-01-23-45", false}, {"", false},
                          {"AB:CD:EF:01:23:46", true}, {"00:00:00:00:00:00", false}};
    for (const auto& c : cases) {
        // A new screen per case, so the error flag and the red box cannot come from the case
        // before.
        remakeScreen();
        screen->sysIDin_txt->setText(c.text);
        tap(*screen->macBtnConnect);
        EXPECT_TRUE(screen->eingabeFehler) << c.text;
        EXPECT_EQ(screen->boxColor(), service_sym::kBoxRed) << c.text;
        EXPECT_EQ(screen->falscheEingabe_txt->visible(), c.message) << c.text;
        if (c.message) {
            EXPECT_EQ(screen->falscheEingabe_txt->text(), T("Anderes Device Scannen!"));
            EXPECT_TRUE(screen->reScanBut_mc->visible());
            EXPECT_EQ(settings().modus(), 1);
        }
        EXPECT_TRUE(connectButton.empty()) << c.text;
    }
    // A tap on the refused field empties it; focus makes the box white again.
    tap(*screen->sysIDin_txt);
    EXPECT_EQ(screen->sysIDin_txt->text(), "");
    stage->setFocus(screen->sysIDin_txt);
    EXPECT_EQ(screen->boxColor(), service_sym::kBoxWhite);
    EXPECT_FALSE(screen->reScanBut_mc->visible());
}

TEST_F(EntryTest, ConnectWithAChangedAddressLetsTheOldDeviceGo) {
    auto devB = addDevice(kB);
    connect({kA});
    ASSERT_TRUE(hub().blnConnect);
    scanSaw({kA, kB});
    showForm();
    // Both counts are taken just before the tap, so the checks measure what Connect causes and not
    // what connecting did.
    const int aBefore = devA->disconnects(), bBefore = devB->disconnects();
    screen->sysIDin_txt->setText(kB);
    tap(*screen->macBtnConnect);
    // Gives the disconnect time to reach the simulated device.
    advance(500);
    EXPECT_GT(devA->disconnects(), aBefore);
    EXPECT_EQ(devB->disconnects(), bBefore);
    EXPECT_EQ(settings().address(), kB);
    EXPECT_EQ(connectButton, (std::vector<std::string>{kB}));
}

TEST_F(EntryTest, APictureWithAGoodCodeFillsTheFieldAndConnectTestsIt) {
    scanSaw({"AB:CD:EF:01:23:45"});
    usePicture(qrPicture("AB:CD:EF:01:23:45"));
    ASSERT_TRUE(screen->barcodeScan_btn->visible());
    tap(*screen->barcodeScan_btn);
    // The scan counts as active from the tap until its result is delivered by the loop.
    EXPECT_TRUE(screen->isScannerActive());
    runDue();
    EXPECT_FALSE(screen->isScannerActive());
    // The code lands in the field without typing. It has not been tested against the last scan
    // yet; Connect does that.
    EXPECT_EQ(screen->sysIDin_txt->text(), "AB:CD:EF:01:23:45");
    EXPECT_TRUE(screen->macBtnConnect->visible());
    tap(*screen->macBtnConnect);
    EXPECT_EQ(connectButton, (std::vector<std::string>{"AB:CD:EF:01:23:45"}));
}

TEST_F(EntryTest, APictureWithAnotherCodeIsRefusedWithTheErrorText) {
    // The code is readable but holds no device address, so the field stays empty and the screen
    // shows the same error as for an unknown device.
    usePicture(qrPicture("https://example.org/AB:CD"));
    screen->sysIDin_txt->setText("");
    tap(*screen->barcodeScan_btn);
    runDue();
    EXPECT_EQ(screen->sysIDin_txt->text(), "");
    EXPECT_TRUE(screen->eingabeFehler);
    EXPECT_EQ(screen->boxColor(), service_sym::kBoxRed);
    EXPECT_TRUE(screen->falscheEingabe_txt->visible());
    EXPECT_EQ(screen->falscheEingabe_txt->text(), T("Anderes Device Scannen!"));
}

TEST_F(EntryTest, APictureWithoutACodeEndsTheScanAsCancelled) {
    QImage blank(200, 200, QImage::Format_Grayscale8);
    blank.fill(255);
    const std::string path = appDir() + "/blank.png";
    ASSERT_TRUE(blank.save(QString::fromStdString(path)));
    usePicture(path);
    tap(*screen->barcodeScan_btn);
    runDue();
    EXPECT_FALSE(screen->isScannerActive());
    EXPECT_TRUE(traced("Scanner cancel"));
    // Finding no code is treated like a scan the user broke off, not like a wrong entry.
    EXPECT_FALSE(screen->eingabeFehler);
}

TEST_F(EntryTest, AScanThatCouldNotBeOpenedDoesNotCountAsOpen) {
    showForm();
    scanner->setStartFails(true);
    tap(*screen->barcodeScan_btn);
    // A failed start must not leave the active flag set. The next tap, with the scanner working,
    // opens the scan normally.
    EXPECT_FALSE(screen->isScannerActive());
    scanner->setStartFails(false);
    tap(*screen->barcodeScan_btn);
    EXPECT_TRUE(screen->isScannerActive());
    scanner->cancel();
    runDue();
    EXPECT_FALSE(screen->isScannerActive());
}

TEST_F(EntryTest, WithoutAScannerConnectIsOfferedInstead) {
    scanner->setSupported(false);
    // The screen has to be made again after the change, as the choice between the QR button and
    // Connect belongs to its set-up.
    remakeScreen();
    EXPECT_FALSE(screen->barcodeScan_btn->visible());
    EXPECT_TRUE(screen->macBtnConnect->visible());
    EXPECT_TRUE(traced("Scanner is not supported"));
}

TEST_F(EntryTest, TheRescanButtonEmptiesTheFieldAndAsksForANewDeviceFirst) {
    showForm();
    // Both signals write into one list, which is what makes their order relative to each other
    // visible.
    std::vector<std::string> order;
    screen->sender.messageChanged.add([&](const std::string& m) { order.push_back("sender " + m); });
    screen->signal.add([&](const std::string&, const Value& r) { order.push_back("signal " + r.get("value").asText()); });
    screen->sysIDin_txt->setText("AB:CD");
    tap(*screen->reScanBut_mc);
    EXPECT_EQ(screen->sysIDin_txt->text(), "");
    EXPECT_FALSE(screen->sysIDin_txt->visible());
    // The stored state is cleared before the rescan is announced, so whoever answers the signal
    // starts without the old device.
    EXPECT_EQ(order, (std::vector<std::string>{"sender SO_CLEAR_PRE", "signal Rescan!"}));
}

}  // namespace
}  // namespace mivra::test
