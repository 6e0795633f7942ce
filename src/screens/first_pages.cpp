/*
 * Builds the opening pages: a start page with logo, spinner and affirmation, a hint panel, a
 * second page that either leads on or points to the app store, and the disclaimer. Constructors
 * lay out empty fields, and the texts arrive later through init, setErrorStrings or
 * setAffirmation, which take a field from the maker and keep it in place of the old one.
 * gotoSeite2 waits on a timer and then switches StartLogo_sym to its second frame, which puts the
 * second page into the tree. That page reports its entry and its button through a signal, which
 * StartLogo_sym passes on as its own.
 */
#include "screens/first_pages.h"

#include <cmath>
#include <exception>

#include "core/error_strings.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "native/perms.h"
#include "runtime/display/art.h"
#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "screens/store_listing.h"

namespace mivra {

namespace {
// Shared column of the pages: 40 + 400 leaves the same margin of 40 on the right of a page 480
// wide.
constexpr double kLeft = 40, kWide = 400;

void trace(const std::string& tag, const std::string& text) { UserTrace::getInstance().print(tag, Value(text)); }

// The maker's logo: a teal disc with two white waves and the word mark below.
void drawLogo(Sprite& s, double cx, double cy) {
    auto& g = s.graphics();
    art::disc(g, cx, cy, 70, art::kPrimary);
    for (int row = 0; row < 2; ++row) {
        // The waves lie 22 units apart, at cy - 10 and cy + 12; for cy = 250 that is 240 and 262.
        const double y = cy - 10 + row * 22;
        art::iconStroke(g, 0xFFFFFF, 6);
        g.moveTo(cx - 42, y);
        // Two quadratic curves make one wave, the first bulging up and the second down. Their
        // control points lie opposite each other around (cx, y), so the halves join without a
        // kink; changing one offset means changing the other.
        g.curveTo(cx - 21, y - 18, cx, y);
        g.curveTo(cx + 21, y + 18, cx + 42, y);
        g.lineStyle();
    }
    screens::placeField(s, "logo_txt", QRectF(cx - 160, cy + 84, 320, 60),
                        art::textFormat(art::kFontHeavy, 44, art::kPrimary, TextFormat::Align::Center), "Mivra");
}

bool isAndroid() {
    const auto info = Stati::getInstance().device_XML();
    // An exact comparison: any other value, an empty one included, counts as not Android, and the
    // callers then take the iOS label and the App Store address.
    return std::string(info.child("OS_NAME").text().as_string()) == "Android";
}
}  // namespace

// ---- circle_in_circle_stage

circle_in_circle_stage::circle_in_circle_stage() : Clip(kFrames) {
    // The base constructor cannot call this class's showFrame, so the first picture is drawn by
    // hand before the animation starts.
    showFrame(1);
    gotoAndPlay(1);
    setMouseEnabled(false);
}

void circle_in_circle_stage::showFrame(int frame) {
    // A faint ring and a teal quarter arc that turns a step every frame.
    auto& g = graphics();
    g.clear();
    g.lineStyle(6, art::kPrimaryLight, 1);
    g.drawCircle(0, 0, kRadius);
    g.lineStyle(6, art::kPrimary, 1);
    // Frames count from 1, so frame 1 starts the arc at 12 o'clock. The full turn is divided by
    // kFrames, which leaves the last frame one step short of the first and lets the loop close
    // without a repeated picture.
    const double start = (frame - 1) * 2 * M_PI / kFrames;
    g.moveTo(std::sin(start) * kRadius, -std::cos(start) * kRadius);
    // The quarter circle is approximated by 12 chords of 7.5 degrees each.
    for (int k = 1; k <= 12; ++k) {
        const double a = start + k * (M_PI / 2) / 12;
        g.lineTo(std::sin(a) * kRadius, -std::cos(a) * kRadius);
    }
    g.lineStyle();
}

// ---- eol_btn

eol_btn::eol_btn(double width) : LabelButton("okbut_txt", width, kHeight, art::ButtonStyle::Primary, "", 18) {}

// ---- hinweis_sym

hinweis_sym::hinweis_sym() {
    // Room for five lines of the hint: the longest languages take that many.
    art::dialogShadow(graphics(), QRectF(0, 0, kWide, 234));
    art::card(graphics(), QRectF(0, 0, kWide, 234));
    text_ = screens::placeField(*this, "hinweis_txt", QRectF(20, 18, kWide - 40, 120),
                                art::textFormat(art::kFontHeavy, 16, art::kText, TextFormat::Align::Center), "", true,
                                true);
    // The hint's own button: the form of eol_btn, with its label field named okBtn_txt.
    button_ = std::make_shared<screens::LabelButton>("okBtn_txt", kWide - 40, eol_btn::kHeight,
                                                     art::ButtonStyle::Primary, "", 18);
    button_->setName("hinweis_btn");
    button_->setPosition(20, 150);
    addChild(button_);
    // The listener sits on the panel itself rather than on button_, so setLabel and a new label
    // field in init do not affect it.
    addEventListener(MouseEvent::CLICK, this, [](Event&) {
        trace("58.4 screens_package hinweis_sym.hinweisBtn_handler", "hinweisBtn_handler");
        Perms::checkAgain();
    });
}

void hinweis_sym::init(ErrorStrings* texts) {
    // Without texts the panel keeps the fields as they are; the missing table is only traced.
    if (!texts) {
        trace("58.3 screens_package hinweis_sym.init", "_error = Null");
        return;
    }
    text_ = maker_.make(*this, text_, "AvenirHeavy", art::kText, 16, TextFormat::Align::Center);
    text_->setText(texts->getGuiText("hinweis_txt"));
    // The new label has to be handed to the button first, because the next statement reaches the
    // field through button_->label().
    button_->setLabel(maker_.make(*button_, button_->label(), "Avenir_Next", 0xFFFFFF, 18,
                                  TextFormat::Align::Center));
    button_->label()->setText(texts->getGuiText("OK"));
}

// ---- Seite2_sym

Seite2_sym::Seite2_sym() {
    trace("58.10 screens_package Seite2_sym", "seite 2 konstruktor");
    art::card(graphics(), QRectF(0, 0, 480, 800), art::kBackground, 0);
    title_ = screens::placeField(*this, "titelText_txt", QRectF(kLeft, 80, kWide, 70),
                                 art::textFormat(art::kFontMedium, 25, art::kText, TextFormat::Align::Center), "",
                                 true, true);
    // The body is inset alike on both sides, so that centred text stands in the middle of
    // the page; the scroll bar keeps to the right inset.
    body_ = screens::placeField(*this, "basisText_txt", QRectF(kLeft + 36, 170, kWide - 72, 420),
                                art::textFormat(art::kFontRegular, 22, art::kTextSecondary, TextFormat::Align::Center),
                                "", true, true);
    scroll_ = std::make_shared<ScrollBar>(420, 30);
    scroll_->setName("basisText_scrollbar");
    // The bar starts at 40 + 400 - 30 = 410, while the body ends at 76 + 328 = 404, which leaves a
    // gap of 6 units between them.
    scroll_->setPosition(kLeft + kWide - 30, 170);
    addChild(scroll_);
    scroll_->setScrollTarget(body_);
    button_ = std::make_shared<eol_btn>();
    button_->setName("logoOk_btn");
    button_->setPosition(kLeft, 640);
    addChild(button_);
    privacy_ = std::make_shared<Sprite>();
    privacy_->setName("DatenschutzBtn");
    privacy_->setVisible(false);
    addChild(privacy_);

    button_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { onButton(); });
    // The entry is reported from the first frame and not from here, since StartLogo_sym constructs
    // this page long before it is shown.
    setFirstFrameHook([this] { onFirstFrame(); });
}

// End of life is tested first and so wins when the version is wrong as well. The state is read
// anew on each call, by setErrorStrings for the wording and by onButton for the action, so the
// texts have to be set again after the state changes.
Seite2_sym::Variant Seite2_sym::variant() {
    const auto& st = Stati::getInstance();
    if (st.eol()) return Variant::EndOfLife;
    if (!st.correctxmlversion()) return Variant::WrongVersion;
    return Variant::Normal;
}

void Seite2_sym::setErrorStrings(ErrorStrings* texts) {
    texts_ = texts;
    // A null table is stored, but the texts already on the page stay.
    if (!texts_) return;
    // These keys belong to the normal page; the switch replaces them for the other two variants.
    std::string titleKey = "seite2Titel", bodyKey = "seite2Basis", buttonKey = "Weiter";
    switch (variant()) {
    case Variant::EndOfLife:
        titleKey = "seite2TitelEOL";
        bodyKey = "seite2BasisEOL";
        buttonKey = isAndroid() ? "eolButtonAND" : "eolButtonIOS";
        break;
    case Variant::WrongVersion:
        titleKey = "seite2TitelEOL";
        // Title and button are the same as at end of life; the body alone tells the user that an
        // update is needed.
        bodyKey = "seite2BasisEOLUpdate";
        buttonKey = isAndroid() ? "eolButtonAND" : "eolButtonIOS";
        break;
    case Variant::Normal:
        break;
    }
    title_ = maker_.make(*this, title_, "Avenir_Next_Medium", art::kText, 25, TextFormat::Align::Center);
    title_->setText(texts_->getGuiText(titleKey));
    body_ = maker_.make(*this, body_, "Avenir_Next", art::kTextSecondary, 22, TextFormat::Align::Center);
    body_->setText(texts_->getGuiText(bodyKey));
    button_->setLabel(maker_.make(*button_, button_->okbut_txt(), "Avenir_Next", 0xFFFFFF, 18,
                                  TextFormat::Align::Center));
    button_->okbut_txt()->setText(texts_->getGuiText(buttonKey));
    // body_ may now be another field than the one the constructor bound, so the scroll bar is
    // pointed at it again.
    scroll_->setScrollTarget(body_);
    scroll_->setArrowsVisible(false);
    // Comes last because the scroll range depends on the text and the target set above.
    scroll_->update();
}

void Seite2_sym::onButton() {
    trace("58.12 screens_package Seite2_sym.logoOk_handler", "Seite2_Ok");
    // Outside the normal variant the tap opens the store and returns without hiding the page or
    // sending the signal, so the user does not get past this page.
    if (variant() != Variant::Normal) {
        const std::string& url = isAndroid() ? StoreListing::playStoreUrl() : StoreListing::appStoreUrl();
        try {
            StoreListing::open(url);
        } catch (const std::exception& e) {
            // A store that cannot be opened is only traced; the page stays up and the button can
            // be tapped again.
            trace("58.12 screens_package Seite2_sym.logoOk_handler", std::string("Error: ") + e.what());
        }
        return;
    }
    // Hidden before the dispatch, so listeners already find the page out of the way.
    setVisible(false);
    signal.dispatch(kChannel, signalRecord(kKeyOkClicked, Value(kOk)));
}

void Seite2_sym::onFirstFrame() {
    // The status is set before the signal goes out, so a listener that reads Stati sees SEITE2.
    Stati::getInstance().setAppStatus(Stati::SEITE2);
    signal.dispatch(kChannel, signalRecord(kKeyEntered, Value(kEntered)));
}

// ---- disclaimer_sym

disclaimer_sym::disclaimer_sym() {
    art::card(graphics(), QRectF(0, 0, 480, 800), art::kBackground, 0);
    art::card(graphics(), QRectF(24, 60, 432, 560), art::kSurface);
    title_ = screens::placeField(*this, "agbTitel", QRectF(kLeft, 76, kWide, 60),
                                 art::textFormat(art::kFontMedium, 22, art::kText, TextFormat::Align::Center), "",
                                 true, true);
    // The text is 400 - 36 = 364 wide and ends at 404, which keeps it clear of the scroll bar that
    // begins at 410.
    body_ = screens::placeField(*this, "disclaimer_ta", QRectF(kLeft, 146, kWide - 36, 460),
                                art::textFormat(art::kFontRegular, 18, art::kText, TextFormat::Align::Left), "", true,
                                true);
    scroll_ = std::make_shared<ScrollBar>(460, 30);
    scroll_->setName("disclaimer_ta_scrollbar");
    scroll_->setPosition(kLeft + kWide - 30, 146);
    addChild(scroll_);
    button_ = std::make_shared<eol_btn>();
    button_->setName("OK_but");
    button_->setPosition(kLeft, 660);
    addChild(button_);
    // The page starts hidden; accepting it hides it again, and showing it is left to the owner.
    setVisible(false);
    button_->addEventListener(MouseEvent::CLICK, this, [this](Event&) {
        trace("58.22 screens_package disclaimer_sym.OK_but_handler", "OK_but_handler");
        setVisible(false);
        // As on the second page, the status changes before the signal, so whoever handles the
        // acceptance already reads DISCLAIMERDONE.
        Stati::getInstance().setAppStatus(Stati::DISCLAIMERDONE);
        signal.dispatch(kChannel, signalRecord(kKey, Value(kAccepted)));
    });
}

void disclaimer_sym::init() {
    // The texts must have been handed over before this call; without them the page keeps its empty
    // fields.
    if (!texts_) return;
    title_ = maker_.make(*this, title_, "Avenir_Next_Medium", art::kText, 22, TextFormat::Align::Center);
    title_->setText(texts_->getGuiText("agbTitel"));
    body_ = maker_.make(*this, body_, "Avenir_Next", art::kText, 18, TextFormat::Align::Left);
    // This text is set as HTML, unlike the title and the button, so markup in the table entry
    // takes effect and a literal < or & has to be escaped there.
    body_->setHtmlText(texts_->getGuiText("agbBasis"));
    button_->setLabel(maker_.make(*button_, button_->okbut_txt(), "Avenir_Next", 0xFFFFFF, 18,
                                  TextFormat::Align::Center));
    button_->okbut_txt()->setText(texts_->getGuiText("Weiter"));
    scroll_->setScrollTarget(body_);
    scroll_->setArrowsVisible(false);
    scroll_->update();
}

// ---- StartLogo_sym

StartLogo_sym::StartLogo_sym() : Clip(2) {
    Stati::getInstance().setAppStatus(Stati::SEITE1);
    art::card(graphics(), QRectF(0, 0, 480, 800), art::kBackground, 0);
    // Everything on the first frame hangs under this one sprite, so showFrame can hide it all with
    // a single flag.
    frame1_ = std::make_shared<Sprite>();
    frame1_->setName("frame1");
    addChild(frame1_);
    drawLogo(*frame1_, 240, 250);
    affirmation_ = screens::placeField(*frame1_, "affirmation_txt", QRectF(kLeft, 440, kWide, 36),
                                       art::textFormat(art::kFontRegular, 22, art::kTextSecondary,
                                                       TextFormat::Align::Center));
    affirmation_->setVisible(false);
    spinner_ = std::make_shared<circle_in_circle_stage>();
    spinner_->setName("circleInCircle_mc");
    spinner_->setPosition(240, 540);
    frame1_->addChild(spinner_);
    hinweis_ = std::make_shared<hinweis_sym>();
    hinweis_->setName("hinweis_mc");
    hinweis_->setPosition(kLeft, 500);
    hinweis_->setVisible(false);
    // Added after the spinner, whose place it overlaps, so the hint lies on top when it is made
    // visible.
    frame1_->addChild(hinweis_);
    // Made now so that the controller may give it texts at any time; it joins the tree
    // (and so has its first frame) only when the second frame is shown.
    seite2_ = std::make_shared<Seite2_sym>();
    seite2_->setName("seite2_mc");
    gotoAndStop(1);
}

void StartLogo_sym::showFrame(int frame) {
    if (frame1_) frame1_->setVisible(frame == 1);
    // The parent test makes the page join the tree once. Going back to frame 1 merely hides it,
    // and a later return to frame 2 shows the same object again.
    if (frame == 2 && seite2_ && seite2_->parent() != this) addChild(seite2_);
    if (seite2_ && seite2_->parent() == this) seite2_->setVisible(frame == 2);
}

void StartLogo_sym::gotoSeite2() {
    // A single tick after wartezeit; until then the first frame stays up.
    auto timer = std::make_unique<Timer>(wartezeit, 1);
    timer->tick.add([this](int) {
        affirmation_->setVisible(false);
        gotoAndStop(2);
        // Passes each record on unchanged, so the controller can listen to StartLogo_sym alone and
        // needs no link to the inner page.
        seite2_->signal.add(this, [this](const std::string& channel, const Value& record) {
            signal.dispatch(channel, record);
        });
    });
    timer->start();
    // The list takes ownership, as the timer would otherwise be destroyed at the end of this
    // function and never tick. Moving the pointer leaves the started timer itself where it is.
    timers_.push_back(std::move(timer));
}

void StartLogo_sym::setAffirmation(ErrorStrings* texts, const std::string& key) {
    trace("58.31 screens_package StartLogo_sym.setAffirmation", "setAffirmation");
    affirmation_ = maker_.make(*frame1_, affirmation_, "Avenir_Next", art::kTextSecondary, 22,
                               TextFormat::Align::Center);
    // Without a table the key itself is shown with " nt" added, so the key "abc" appears as "abc
    // nt".
    affirmation_->setText(texts ? texts->getGuiText(key) : key + " nt");
    // The text is always set but becomes visible here in this one Bluetooth state; in the others
    // its visibility is left as it was. The tick in gotoSeite2 hides it again.
    if (Stati::getInstance().blueToothStatus() == Stati::NEWNOINIT) affirmation_->setVisible(true);
}

}  // namespace mivra
