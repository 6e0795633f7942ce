// The connection screen's entry form: the system ID typed (with the typing rule) or read from
// the QR code, the check against the last scan, and Connect; and the screen's construction.

#include "catalogue/programme.h"
#include "core/app_events.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "native/zavude.h"
#include "platform/qr_scanner.h"
#include "runtime/display/art.h"
#include "runtime/display/display_events.h"
#include "runtime/display/stage.h"
#include "screens/dyn_button_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/small_controls.h"
#include "service/service_sym.h"
#include "service/service_sym_handler.h"
#include "runtime/text.h"

namespace mivra {

namespace {

// Builds the tag of a trace line: "60.7" and "setSO" give "60.7 service_sym_package
// service_sym.setSO".
std::string tagOf(const char* number, const char* method) {
    return std::string(number) + " service_sym_package service_sym." + method;
}

// Lengths after which the typing rule puts a colon (growing) or takes a character (shrinking).
bool atGroupEnd(std::size_t length) {
    // These are the lengths of one to five digit pairs with the colons between them. 17, the full
    // address, is left out because no colon follows the sixth pair.
    return length == 2 || length == 5 || length == 8 || length == 11 || length == 14;
}

constexpr double kFieldX = 60, kFieldY = 330, kFieldW = 360, kFieldH = 48;
constexpr double kFieldBY = 430;
constexpr double kButtonX = 90, kScanY = 520, kConnectY = 600, kRescanY = 600;
constexpr double kInputFontSize = 22;
constexpr std::uint32_t kInputTextColor = 0x666666;

std::shared_ptr<TextField> makeInput(double y) {
    auto f = std::make_shared<TextField>();
    f->setType(TextField::Type::Input);
    f->setMultiline(false);
    // The restriction admits hexadecimal digits and no colon, so the colons of a typed address
    // come from typingRule. The maximum of 17 characters is twelve digits and five colons.
    f->setRestrict(service_sym::kAddressCharacters);
    f->setMaxChars(service_sym::kAddressLength);
    f->softKeyboard().returnKeyLabel = "done";
    f->softKeyboard().autoCorrect = false;
    f->setDefaultTextFormat(art::textFormat(art::kFontRegular, kInputFontSize, kInputTextColor));
    f->setX(kFieldX);
    f->setY(y);
    f->setFieldSize(kFieldW, kFieldH);
    f->setVisible(false);
    return f;
}

void hide(std::initializer_list<DisplayObject*> controls) {
    for (DisplayObject* c : controls) c->setVisible(false);
}

std::shared_ptr<Sprite> panel(double y, double h) {
    auto p = std::make_shared<Sprite>();
    art::card(p->graphics(), QRectF(40, y, 400, h));
    return p;
}

}  // namespace

serviceButton::serviceButton(bool primary) {
    const auto style = primary ? art::ButtonStyle::Primary : art::ButtonStyle::Secondary;
    art::roundButton(graphics(), QRectF(0, 0, kWidth, kHeight), style);
    label_ = art::label("", art::textFormat(art::kFontMedium, art::kBodySize, art::buttonLabelColor(style),
                                             TextFormat::Align::Center),
                        QRectF(0, 18, kWidth, 30));
    addChild(label_);
}

// Without a text lookup the key itself becomes the label, so the button still shows something
// before setErrorStrings has supplied one.
void serviceButton::setLabel(const std::string& key, ErrorStrings* texts) {
    label_->setText(texts ? texts->getGuiText(key) : key);
}

service_sym::service_sym() : myservice_sym_handler(service_sym_handler::getInstance()) {
    trace(tagOf("60.1", "service_sym"));
    setName("service_mc");
    setVisible(false);
    aneVersion = ZAVUde::version;
    // The listener holds a weak pointer to the flag, which can be tested without touching the
    // screen. Once the screen's members are destroyed, lock() fails and the call is dropped.
    std::weak_ptr<bool> alive = alive_;
    hubListener_ = myservice_sym_handler.signal.add(this, [this, alive](const std::string& c, const Value& r) {
        if (alive.lock()) handleSignalSender(c, r);
    });
    buildForm();
}

// Each listener registered with this screen as its owner, on something that can live longer than
// it, has to be taken off here; otherwise a later message would call into a destroyed object.
service_sym::~service_sym() {
    *alive_ = false;
    myservice_sym_handler.signal.remove(hubListener_);
    // The running button is shared with the gallery and may go on living after the screen has
    // released its share.
    if (pending_mc) pending_mc->removeEventListener(MouseEvent::CLICK, this);
    auto& scanner = platform::QrScanner::instance();
    scanner.codeFound.remove(this);
    scanner.cancelled.remove(this);
    // Held weakly because the screen does not own these senders; one that is already gone has no
    // listener left to remove.
    if (auto s = notificationSender_.lock()) s->messageChanged.remove(this);
    if (mySO_sprite) mySO_sprite->sender.messageChanged.remove(this);
    for (const auto& m : exitMarks_)
        if (auto mark = m.lock()) mark->signal.remove(this);
}

// Creates the controls that the input handlers and the visibility methods use without a null
// check, field B's included, so it has to finish before any of those run.
void service_sym::buildForm() {
    // 1. Panels, hint and buttons. The hint is white: it stands on a band in the primary colour.
    auto band = std::make_shared<Shape>();
    art::card(band->graphics(), QRectF(20, 110, 440, 140), art::kPrimary);
    addChild(band);
    backMac_mc = std::make_shared<Sprite>();
    backMac_mc->setVisible(false);
    addChild(backMac_mc);
    mivraBack_mc = panel(280, 150);
    mivraQRBack_mc = panel(500, 180);
    addChild(mivraBack_mc);
    addChild(mivraQRBack_mc);
    datagridHint_txt = art::label("", art::textFormat(art::kFontHeavy, kInputFontSize, 0xFFFFFF, TextFormat::Align::Center),
                                  QRectF(30, 125, 420, 110), true);
    addChild(datagridHint_txt);
    falscheEingabe_txt = art::label("", art::textFormat(art::kFontRegular, art::kCaptionSize, art::kStop),
                                    QRectF(kFieldX, kFieldY + kFieldH + 8, kFieldW, 24));
    falscheEingabe_txt->setName("falscheEingabe_txt");
    falscheEingabe_txt->setVisible(false);
    addChild(falscheEingabe_txt);
    macBtnConnect = std::make_shared<serviceButton>(true);
    macBtnConnect->setName("macBtnConnect");
    macBtnConnect->setX(kButtonX);
    macBtnConnect->setY(kConnectY);
    macBtnConnect->addEventListener(MouseEvent::CLICK, this, [this](Event&) { handleMacBtnConnect(); });
    addChild(macBtnConnect);

    // 2. Field A, its box, label and underline.
    decoration = std::make_shared<Shape>();
    decoration->setVisible(false);
    addChild(decoration);
    // The box is drawn into decoration, so the shape must exist before the first colour is set.
    setBoxA(kBoxWhite);
    sysIDinBez_txt = art::label("System ID A", art::textFormat(art::kFontRegular, art::kCaptionSize, art::kTextSecondary),
                                QRectF(kFieldX, kFieldY - 26, kFieldW, 22));
    underLine_mc = std::make_shared<Shape>();
    art::divider(underLine_mc->graphics(), kFieldX, kFieldY + kFieldH, kFieldW);
    // The label and underline belong to the panel and disappear with it. The input field and its
    // box are children of the screen itself, so code that hides the form has to hide them
    // separately.
    mivraBack_mc->addChild(sysIDinBez_txt);
    mivraBack_mc->addChild(underLine_mc);
    sysIDin_txt = makeInput(kFieldY);
    sysIDin_txt->setName("sysIDin_txt");
    addChild(sysIDin_txt);
    sysIDin_txt->addEventListener(DisplayEvent::CHANGE, this, [this](Event&) { handlesysIDin_txtChange(); });
    sysIDin_txt->addEventListener(DisplayEvent::FOCUS_IN, this, [this](Event&) { handlesysIDin_txtFOCUS_IN(); });
    sysIDin_txt->addEventListener(MouseEvent::CLICK, this, [this](Event&) { mouseEventOnTexthandler(); });
    sysIDin_txt->addEventListener(DisplayEvent::SOFT_KEYBOARD_DEACTIVATE, this,
                                  [this](Event&) { handlesysIDin_txtSOFT_KEYBOARD_DEACTIVATE(); });

    // 3. Field B: made, but while the two-field entry is off it gets no place and no handlers.
    decoration_B = std::make_shared<Shape>();
    decoration_B->setVisible(false);
    addChild(decoration_B);
    setBoxB(kBoxGrey);
    sysIDinBez_B_txt = art::label("System ID B", art::textFormat(art::kFontRegular, art::kCaptionSize, art::kTextSecondary),
                                  QRectF(kFieldX, kFieldBY - 26, kFieldW, 22));
    sysIDinBez_B_txt->setVisible(false);
    underLine_B_mc = std::make_shared<Shape>();
    underLine_B_mc->setVisible(false);
    mivraBack_mc->addChild(sysIDinBez_B_txt);
    mivraBack_mc->addChild(underLine_B_mc);
    // This field is not added to the screen here, yet handleMacBtnConnect reads its text and
    // reScanBut_mcHandler clears it, so the object has to exist.
    sysIDin_B_txt = makeInput(kFieldBY);
    sysIDin_B_txt->setName("sysIDin_B_txt");

    // 4. Rescan button.
    reScanBut_mc = std::make_shared<Scan_sym>();
    reScanBut_mc->setName("reScanBut_mc");
    reScanBut_mc->setX(50);
    reScanBut_mc->setY(kRescanY);
    reScanBut_mc->setVisible(false);
    reScanBut_mc->addEventListener(MouseEvent::CLICK, this, [this](Event&) { reScanBut_mcHandler(); });
    addChild(reScanBut_mc);

    // The stop/leave control as placed; every drawing of the running backdrop replaces it at its place.
    stopVerlassen_btn = std::make_shared<backHolder_sym>();
    stopVerlassen_btn->setX(12);
    stopVerlassen_btn->setY(12);
    stopVerlassen_btn->setVisible(false);
    addChild(stopVerlassen_btn);

    // 5. QR scanner.
    barcodeScan_btn = std::make_shared<serviceButton>(false);
    barcodeScan_btn->setX(kButtonX);
    barcodeScan_btn->setY(kScanY);
    barcodeScan_B_btn = std::make_shared<serviceButton>(false);
    barcodeScan_B_btn->setX(kButtonX);
    barcodeScan_B_btn->setY(kScanY + 80);
    barcodeScan_B_btn->setVisible(false);
    addChild(barcodeScan_btn);
    addChild(barcodeScan_B_btn);
    auto& scanner = platform::QrScanner::instance();
    trace(tagOf("60.1", "service_sym"), scanner.version());
    // With a scanner the form starts with the scan button and hides Connect, which appears once
    // the field gets focus or a code is found. Without a scanner Connect is the only way in and is
    // shown from the start.
    if (scanner.isSupported()) {
        trace(tagOf("60.1", "service_sym"), "Scanner is supported");
        std::weak_ptr<bool> alive = alive_;
        // The scanner is a single shared instance that can report after the screen has ended,
        // hence the same check of the alive flag as for the hub.
        scanner.codeFound.add(this, [this, alive](const platform::QrCode& code) {
            if (!alive.lock()) return;
            std::string where;
            for (int b : code.bounds) where += " " + std::to_string(b);
            trace(tagOf("60.3", "codeFoundHandler"),
                  "code found: " + code.text + " " + std::to_string(code.orientation) + where);
            codeFoundHandler(code.text);
        });
        scanner.cancelled.add(this, [this, alive]() {
            if (alive.lock()) cancelledHandler();
        });
        barcodeScan_btn->addEventListener(MouseEvent::CLICK, this, [this](Event&) { handleBarcodeScan_btn(); });
        barcodeScan_btn->setVisible(true);
        macBtnConnect->setVisible(false);
    } else {
        trace(tagOf("60.1", "service_sym"), "Scanner is not supported");
        barcodeScan_btn->setVisible(false);
        macBtnConnect->setVisible(true);
    }
}

bool service_sym::scannerAvailable() const { return platform::QrScanner::instance().isSupported(); }

// The shape's name selects the row: a box named "B" is drawn from y 426, any other from y 326. The
// box extends 8 units beyond the field at the sides and 4 above and below, so it measures 376 by
// 56.
void service_sym::drawBox(Shape& box, std::uint32_t color) {
    box.graphics().clear();
    art::card(box.graphics(), QRectF(kFieldX - 8, box.name() == "B" ? kFieldBY - 4 : kFieldY - 4, kFieldW + 16,
                                     kFieldH + 8),
              color, art::kRadiusSmall);
}

void service_sym::setBoxA(std::uint32_t color) {
    // The colour is kept beside the drawing because boxColor() answers from this field, not from
    // the graphics.
    boxColor_ = color;
    drawBox(*decoration, color);
}

void service_sym::setBoxB(std::uint32_t color) {
    boxColorB_ = color;
    // The name has to be set before drawing, since drawBox takes the row from it; otherwise the
    // first drawing would land on field A's row.
    decoration_B->setName("B");
    drawBox(*decoration_B, color);
}

// On a platform without a scanner a request to show the button hides it, so callers can ask for it
// without checking first.
void service_sym::showScanButton(bool on) { barcodeScan_btn->setVisible(on && scannerAvailable()); }

void service_sym::remakeHint() {
    // The member is replaced by the field that make returns, so the text and the selectable flag
    // are set on the new one afterwards. Other code should read datagridHint_txt again after this
    // instead of keeping an earlier pointer.
    datagridHint_txt = maker_.make(*this, datagridHint_txt, art::kFontHeavy, 0xFFFFFF, kInputFontSize,
                                   TextFormat::Align::Center);
    datagridHint_txt->setSelectable(false);
    datagridHint_txt->setText(T("hinweisMivra"));
}

void service_sym::focusNowhere() {
    // A screen that is not on a stage has no focus to give up, and the call does nothing.
    if (Stage* s = stage()) s->setFocus(nullptr);
}

void service_sym::setSO(kvtSharedObject_sprite* dialog) {
    trace(tagOf("60.7", "setSO"), "SO Instanz");
    // The old dialog is left before the new one is joined, so setting the same dialog twice does
    // not deliver its messages twice. A null dialog just ends the listening.
    if (mySO_sprite) mySO_sprite->sender.messageChanged.remove(this);
    mySO_sprite = dialog;
    if (!dialog) return;
    std::weak_ptr<bool> alive = alive_;
    dialog->sender.messageChanged.add(this, [this, alive](const std::string& m) {
        if (alive.lock()) handleSender(m);
    });
}

// Brings back the hint, remade in the current font, and both panels; backMac_mc is the one control
// it hides. The input field and its box are not touched here but in makeBinvisible.
void service_sym::allObjectsVisibleFalse() {
    trace(tagOf("60.82", "allObjectsVisibleFalse"));
    remakeHint();
    datagridHint_txt->setVisible(true);
    backMac_mc->setVisible(false);
    if (!scannerAvailable()) macBtnConnect->setVisible(true);
    mivraBack_mc->setVisible(true);
    mivraQRBack_mc->setVisible(true);
}

// Returns the form to the entry of one address: field A with its box, label and underline is
// shown, field B's parts are hidden and both error flags are cleared. The box colour, the error
// text and the typed text stay as they were.
void service_sym::makeBinvisible() {
    trace(tagOf("60.135", "makeBinvisible"));
    showScanButton(true);
    barcodeScan_B_btn->setVisible(false);
    if (scannerAvailable()) macBtnConnect->setVisible(false);
    sysIDin_B_txt->setVisible(false);
    decoration_B->setVisible(false);
    sysIDin_txt->setVisible(true);
    showBox(true);
    backMac_mc->setVisible(false);
    eingabeFehler = eingabeFehler_B = false;
    sysIDinBez_txt->setVisible(true);
    underLine_mc->setVisible(true);
    sysIDinBez_B_txt->setVisible(false);
    underLine_B_mc->setVisible(false);
    // Sent last, when the form is already in place behind whatever the message makes the receiver
    // hide.
    dispatch(service_sym_handler::kForMain, signalRecord(KEY_BUTTONS, Value(RADAR_HIDE)));
}

// Compares the new length with the one left by the previous change to tell typing from deleting.
// Typing "A", then "B" reaches length 2 and gives "AB:". Deleting that colon leaves "AB" with
// lastLength 3, so the "B" goes as well and "A" remains. The rule looks at lengths only and does
// not check the characters.
service_sym::TypingStep service_sym::typingRule(const std::string& text, int lastLength) {
    TypingStep step{text, false};
    const auto n = text.size();
    // The comparison works only if lastLength matches the text the field held before, which is why
    // code that sets the text also sets lastLength.
    if (static_cast<int>(n) > lastLength) {
        if (atGroupEnd(n)) step.text += ':';
        if (n == static_cast<std::size_t>(kAddressLength)) step.closeKeyboard = true;
    } else if (atGroupEnd(n)) {
        // Taking the digit along with its colon keeps the grouping intact: if "AB" stayed, the
        // next digit would make "ABC" at length 3, where no colon is added.
        step.text.pop_back();
    }
    return step;
}

void service_sym::handlesysIDin_txtChange() {
    trace(tagOf("60.47", "handlesysIDin_txtChange"), "handlesysIDin_txtChange");
    const TypingStep step = typingRule(sysIDin_txt->text(), lastLength);
    if (step.text != sysIDin_txt->text()) sysIDin_txt->setText(step.text);
    if (step.closeKeyboard) focusNowhere();
    // Measured after the rewrite so that an added colon is counted: two typed digits leave 3 here,
    // not 2.
    lastLength = static_cast<int>(sysIDin_txt->text().size());
}

// Takes back the look of a refused entry but leaves eingabeFehler set, because
// mouseEventOnTexthandler needs the flag to empty the field.
void service_sym::handlesysIDin_txtFOCUS_IN() {
    trace(tagOf("60.6", "handlesysIDin_txtFOCUS_IN"), "handlesysIDin_txtFOCUS_IN");
    macBtnConnect->setVisible(true);
    showScanButton(true);
    barcodeScan_B_btn->setVisible(false);
    showBox(true);
    setBoxA(kBoxWhite);
    falscheEingabe_txt->setVisible(false);
    reScanBut_mc->setVisible(false);
}

void service_sym::mouseEventOnTexthandler() {
    trace(tagOf("60.117", "mouseEventOnTexthandler"), "MouseEventOnText");
    // Only the first tap after a refused entry empties the field. The flag is cleared below, so
    // later taps leave newly typed text alone.
    if (!eingabeFehler) return;
    sysIDin_txt->setText("");
    // Kept in step with the emptied field, since typingRule measures the next change against it.
    lastLength = 0;
    eingabeFehler = false;
}

void service_sym::handlesysIDin_txtSOFT_KEYBOARD_DEACTIVATE() {
    trace(tagOf("60.128", "handlesysIDin_txtSOFT_KEYBOARD_DEACTIVATE"));
    // While shownB_ is false, closing the keyboard replaces the scan button with Connect and sets
    // the flag. Later closes take this branch and bring the scan button back. In both cases the
    // box ends hidden and the focus is dropped.
    if (shownB_) {
        showScanButton(true);
        barcodeScan_B_btn->setVisible(false);
    } else {
        barcodeScan_btn->setVisible(false);
        shownB_ = true;
        macBtnConnect->setVisible(true);
        showBox(true);
        setBoxA(kBoxWhite);
    }
    showBox(false);
    focusNowhere();
}

void service_sym::handleBarcodeScan_btn() {
    trace(tagOf("60.4", "handleBarcodeScan_btn"));
    reScanBut_mc->setVisible(false);
    falscheEingabe_txt->setVisible(false);
    setBoxA(kBoxWhite);
    setBoxB(kBoxWhite);
    // A scan that could not be opened reports nothing: it must not count as open (the app is
    // ended only while no scan is).
    isScanActive = true;
    // The flag is already set when start runs, so a code reported from within that call would
    // still pass the check in codeFoundHandler.
    if (!platform::QrScanner::instance().start(platform::QrScanOptions{})) isScanActive = false;
}

void service_sym::codeFoundHandler(const std::string& text) {
    platform::QrScanner::instance().stop();
    // A code that arrives when this screen has no scan open, or a second report from the same
    // scan, is dropped; the scanner has been stopped by then in either case.
    if (!isScanActive) return;
    isScanActive = false;
    // A code must be a system ID to enter the field (Connect then checks it against the scan
    // like typed text); anything else is refused with the screen's error text.
    if (!hasAddressPattern(text)) {
        trace(tagOf("60.3", "codeFoundHandler"), "code refused");
        // Makes the next tap on the field clear whatever it still holds. The refused code itself
        // is not written into the field.
        eingabeFehler = true;
        sysIDin_txt->setVisible(true);
        showBox(true);
        setBoxA(kBoxRed);
        falscheEingabe_txt->setText(T("Anderes Device Scannen!"));
        falscheEingabe_txt->setVisible(true);
        macBtnConnect->setVisible(true);
        return;
    }
    sysIDin_txt->setText(text);
    // The code arrives with its colons and skips typingRule, so the length is recorded by hand.
    // With a stale 0, deleting down to 14 characters in one change would count as typing and add a
    // colon.
    lastLength = static_cast<int>(text.size());
    barcodeScan_btn->setVisible(false);
    shownB_ = true;
    macBtnConnect->setVisible(true);
    showBox(true);
    setBoxA(kBoxWhite);
}

void service_sym::cancelledHandler() {
    trace(tagOf("60.2", "cancelledHandler"), "Scanner cancel");
    isScanActive = false;
    isScanActive_B = false;
}

// The form and the hub share one definition of a system ID, so typed and scanned addresses are
// judged by the same pattern.
bool service_sym::hasAddressPattern(const std::string& text) { return service_sym_handler::isSystemID(text); }

bool service_sym::adressInScanList(const std::string& address) const {
    trace(tagOf("60.46", "adressInScanList"));
    // Both sides are put in upper case, so the spelling of the digits does not matter here, unlike
    // in evaluateScan, which compares exact texts. The list is the last scan's unfiltered one: a
    // device is found whatever its name, and after an empty scan every address is refused.
    const std::string wanted = text::upper(address);
    const Value& list = myservice_sym_handler.AryBLeDevices;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (text::upper(list.at(i).get("SystemID").toString()) == wanted) return true;
    trace(tagOf("60.46", "adressInScanList"), "Adresse nicht in Liste!");
    return false;
}

void service_sym::writeModes(int kanal, int modus, int runmode) {
    // One record: the state registry writes into the settings' own stored record.
    auto& so = MySharedObject::getInstance();
    so.kanal();  // makes the record with its creation values when there is none
    auto& st = Stati::getInstance();
    // The registry is pointed at the settings' record only when it holds a different one; without
    // this the three values below would go into a record the settings do not read.
    if (st.soStatus() != so.SO()) st.setSoStatus(so.SO());
    st.setKanal(kanal);
    st.setModus(modus);
    st.setRunmode(runmode);
}

// Works in two halves. The first checks the pattern and then the last scan, and sets eingabeFehler
// either way, so the second half never acts on the result of an earlier press. The second half
// stores the address and announces it, or reopens the form for another try.
void service_sym::handleMacBtnConnect() {
    trace(tagOf("60.45", "handleMacBtnConnect"), "handleMacBtnConnect");
    barcodeScan_B_btn->setVisible(false);
    // This upper-case text is what gets stored, and evaluateScan later compares stored addresses
    // character by character.
    sysIDin_txt->setText(text::upper(sysIDin_txt->text()));
    const std::string a = sysIDin_txt->text();
    if (hasAddressPattern(a)) {
        sysIDin_txt->setVisible(false);
        showBox(false);
        eingabeFehler = false;
        mivraBack_mc->setVisible(false);
        mivraQRBack_mc->setVisible(false);
        // One channel and one device, written as soon as the pattern fits, also when the scan
        // check below goes on to refuse the address.
        writeModes(1, 1, 1);
        if (!adressInScanList(a)) {
            macBtnConnect->setVisible(false);
            showScanButton(true);
            barcodeScan_B_btn->setVisible(false);
            // Shows again what was hidden a few lines above, now with the red box and the error
            // text.
            mivraBack_mc->setVisible(true);
            mivraQRBack_mc->setVisible(true);
            sysIDin_txt->setVisible(true);
            showBox(true);
            falscheEingabe_txt->setText(T("Anderes Device Scannen!"));
            falscheEingabe_txt->setVisible(true);
            eingabeFehler = true;
            setBoxA(kBoxRed);
        }
    } else {
        eingabeFehler = true;
        showBox(true);
        setBoxA(kBoxRed);
    }
    // Field B stays empty while the two-field entry is off: it fails the pattern, changes nothing.
    const std::string b = text::upper(sysIDin_B_txt->text());
    // As b is empty, the two are equal only when Connect was pressed with an empty field A. That
    // case skips both storing and the rescan offer and just keeps the form open.
    if (a != b) {
        if (!eingabeFehler) {
            auto& so = MySharedObject::getInstance();
            auto& hub = myservice_sym_handler;
            // The devices to let go are those of the old address: taken before the new one is written.
            const std::vector<std::string> old = hub.MacArray();
            so.setAddress(a);
            // The hub keeps its own copy, which evaluateOne prefers to the stored one and compares
            // with it; if only one were written, the device would be reported as NEWDEVICEFOUND.
            hub.macAdress_str = a;
            // With B empty in the hub as well, evaluateOne does not take its two-device branch.
            so.setAddress_B(b);
            hub.macAdress_B_str = b;
            hide({macBtnConnect.get(), mivraQRBack_mc.get(), datagridHint_txt.get(), backMac_mc.get(),
                  mivraBack_mc.get(), sysIDin_txt.get(), sysIDin_B_txt.get(), decoration.get(), decoration_B.get()});
            // With a link up, the old devices are asked to disconnect and umInitialisieren keeps
            // its value; the flag is cleared only when nothing is connected.
            if (hub.blnConnect)
                hub.BLeDisconnect(old);
            else if (umInitialisieren)
                umInitialisieren = false;
            // Dispatched after the settings and the hub hold the new address, so a listener that
            // reads either finds the same value the event carries.
            myDataEvent e(myDataEvent::TYPE, true, true, CONNECTBUTTON, hub.macAdress_str);
            dispatchEvent(e);
        } else {
            if (const int k = MySharedObject::getInstance().kanal(); k == 1 || k == 2) {
                showScanButton(true);
                barcodeScan_B_btn->setVisible(false);
            }
            // Connect stays away after a refusal until the field gets focus again, so the same
            // text cannot simply be submitted a second time.
            macBtnConnect->setVisible(false);
            sysIDin_txt->setVisible(true);
            showBox(true);
            mivraBack_mc->setVisible(true);
            mivraQRBack_mc->setVisible(true);
            reScanBut_mc->setVisible(true);
        }
    } else {
        sysIDin_txt->setVisible(true);
        showBox(true);
        shownB_ = true;
        decoration_B->setVisible(true);
        mivraBack_mc->setVisible(true);
        mivraQRBack_mc->setVisible(true);
    }
}

// Empties and hides the whole entry form before announcing anything, so visibility changes made by
// the receivers are not undone here. The error flags keep their values; makeBinvisible clears
// them.
void service_sym::reScanBut_mcHandler() {
    trace(tagOf("60.123", "reScanBut_mcHandler"));
    hide({reScanBut_mc.get(), macBtnConnect.get(), mivraQRBack_mc.get(), datagridHint_txt.get(), backMac_mc.get(),
          mivraBack_mc.get()});
    sysIDin_txt->setText("");
    sysIDin_B_txt->setText("");
    // The emptied field needs a matching length for the next comparison in typingRule.
    lastLength = 0;
    sysIDin_txt->setVisible(false);
    sysIDin_B_txt->setVisible(false);
    setBoxA(kBoxWhite);
    setBoxB(kBoxWhite);
    showBox(false);
    decoration_B->setVisible(false);
    falscheEingabe_txt->setVisible(false);
    // The settings message goes out before the rescan request, so its listeners hear of the reset
    // first.
    sender.setMessage(SO_CLEAR_PRE);
    dispatch(CHANNEL_FROM_SERVICE_SYM, signalRecord(KEY_DEVICESTATUS, Value(RESCAN)));
}

// ---- small helpers shared by the screen's files

Programme& service_sym::catalogue() const { return _meineProgramme ? *_meineProgramme : Programme::getInstance(); }

// Falls back to the key when no lookup is set, so the hint and error fields still get a text.
std::string service_sym::T(const std::string& key) const { return myError ? myError->getGuiText(key) : key; }

void service_sym::trace(const std::string& tag, const std::string& text) const {
    UserTrace::getInstance().print(tag, Value(text));
}

// Both lists are asked from the hub on each call and not kept here, so a change of address or mode
// shows in the next call.
std::vector<std::string> service_sym::runList() const { return myservice_sym_handler.MacArrayForRunmode(); }
std::vector<std::string> service_sym::modeList() const { return myservice_sym_handler.MacArray(); }

}  // namespace mivra
