#include "core/alert_sym.h"

#include <algorithm>
#include <vector>

#include "core/error_strings.h"
#include "core/user_trace.h"
#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "runtime/display/stage.h"
#include "runtime/display/symbols.h"

namespace mivra {

namespace {

constexpr const char* kTagConstruct = "66.1 alert_sym_package alert_sym.alert_sym";
constexpr const char* kTagChangeLanguage = "66.5 alert_sym_package alert_sym.changeLanguage";
constexpr const char* kTagOkTimer = "66.8 alert_sym_package alert_sym.OK_timerHandler";

// Layout in stage units, for a dialog placed at (0, 0) of the 480 x 800 stage. The
// buttons' row stays where it is; the panel and the question grow upwards from it.
constexpr double kPanelX = 32;
constexpr double kPanelWidth = Stage::kWidth - 2 * kPanelX;  // 416
constexpr double kPadding = 20;
constexpr double kButtonGap = 12;
constexpr double kButtonsTop = 500;
constexpr double kPanelBottom = kButtonsTop + naviButton_sym::kHeight + kPadding;  // 584
constexpr double kTextX = kPanelX + kPadding;
constexpr double kTextWidth = kPanelWidth - 2 * kPadding;  // 376
// Six lines of the growth rule plus the field's gutters.
constexpr double kTextHeight = alert_sym::kLinesBeforeGrowth * alert_sym::kGrowthPerLine + 2 * TextField::kGutter;
constexpr double kTextTop = kButtonsTop - 24 - kTextHeight;
constexpr double kPanelTop = kTextTop - 24;
constexpr double kScrimAlpha = 0.4;
constexpr double kLabelSize = 20;

}  // namespace

// ---- buttons

naviButton_sym::naviButton_sym(const std::string& labelName, const std::string& labelText, art::ButtonStyle style)
    : style_(style) {
    // The button is the target of taps on it, label included.
    setMouseChildren(false);
    label = art::label(labelText,
                       art::textFormat(art::kFontMedium, kLabelSize, art::buttonLabelColor(style),
                                       TextFormat::Align::Center),
                       QRectF(0, 0, width_, kHeight));
    label->setName(labelName);
    addChild(label);
    setButtonWidth(width_);
}

void naviButton_sym::setButtonWidth(double width) {
    width_ = std::max(art::kTouchTarget, width);
    redraw();
}

void naviButton_sym::redraw() {
    auto& g = graphics();
    g.clear();
    art::roundButton(g, QRectF(0, 0, width_, kHeight), style_);
    if (label) {
        // Centre the label vertically on its measured line.
        const double lineHeight = label->textHeight() + 2 * TextField::kGutter;
        label->setFieldSize(width_, std::max(lineHeight, art::kMinTextSize));
        label->setPosition(0, (kHeight - label->height()) / 2);
    }
}

// ---- dialog

alert_sym::alert_sym() {
    UserTrace::getInstance().print(kTagConstruct, "alert_sym");

    // A veil over the screens below: taps outside the panel land on the dialog and do nothing.
    auto scrim = std::make_shared<Shape>();
    scrim->setName("scrim");
    scrim->graphics().beginFill(art::kText, kScrimAlpha);
    scrim->graphics().drawRect(0, 0, Stage::kWidth, Stage::kHeight);
    scrim->graphics().endFill();
    addChild(scrim);

    alertBack_mc = std::make_shared<Sprite>();
    alertBack_mc->setName("alertBack_mc");
    alertBackScalable_mc =
        std::make_shared<Panel>(kPanelWidth, kPanelBottom - kPanelTop, art::kSurface, /*shadow=*/true);
    alertBackScalable_mc->setName("alertBackScalable_mc");
    alertBackScalable_mc->setPosition(kPanelX, kPanelTop);
    alertBack_mc->addChild(alertBackScalable_mc);
    addChild(alertBack_mc);

    ausgabetext = art::label("",
                             art::textFormat(kQuestionFont, kQuestionSize, art::kText, TextFormat::Align::Center),
                             QRectF(kTextX, kTextTop, kTextWidth, kTextHeight), /*multiline=*/true);
    ausgabetext->setName("ausgabetext");
    addChild(ausgabetext);

    ok_but = std::make_shared<naviButtonOk_sym>();
    ok_but->setName("ok_but");
    cancel_but = std::make_shared<naviButtonCancel_sym>();
    cancel_but->setName("cancel_but");
    no_but = std::make_shared<naviButtonNo_sym>();
    no_but->setName("no_but");
    for (const auto& b : std::vector<std::shared_ptr<naviButton_sym>>{cancel_but, no_but, ok_but}) addChild(b);

    ok_but->addEventListener(MouseEvent::CLICK, this, [this](Event&) { okTapped(); });
    cancel_but->addEventListener(MouseEvent::CLICK, this, [this](Event&) { answer(CANCEL); });
    no_but->addEventListener(MouseEvent::CLICK, this, [this](Event&) { answer(NOTENOK); });

    initialTextHeight_ = ausgabetext->height();
    initialTextTop_ = ausgabetext->y();
    initialBackHeight_ = alertBackScalable_mc->height();
    initialBackTop_ = alertBackScalable_mc->y();

    layoutButtons();
    setVisible(false);
}

alert_sym::~alert_sym() {
    // The buttons may outlive the dialog (a screen may hold one): they must not call back into it.
    for (const auto& b : std::vector<std::shared_ptr<naviButton_sym>>{ok_but, cancel_but, no_but})
        b->removeEventListener(MouseEvent::CLICK, this);
}

void alert_sym::setText(const std::string& text) {
    // The question is not traced: it may carry the therapist's consent code.
    ausgabetext =
        maker_.make(*this, ausgabetext, kQuestionFont, art::kText, kQuestionSize, TextFormat::Align::Center);
    ausgabetext->setMouseEnabled(false);
    // Plain text: a note from the server may hold markup, which must show as written.
    ausgabetext->setText(text);
    growFor(ausgabetext->numLines());
}

void alert_sym::growFor(int lines) {
    const double extra = lines > kLinesBeforeGrowth ? (lines - kLinesBeforeGrowth) * kGrowthPerLine : 0.0;
    ausgabetext->setHeight(initialTextHeight_ + extra);
    ausgabetext->setY(initialTextTop_ - extra);
    alertBackScalable_mc->setHeight(initialBackHeight_ + extra);
    alertBackScalable_mc->setY(initialBackTop_ - extra);
}

void alert_sym::configAlertButtons(bool ok, bool cancel, bool no) {
    ok_but->setVisible(ok);
    cancel_but->setVisible(cancel);
    no_but->setVisible(no);
    layoutButtons();
}

void alert_sym::layoutButtons() {
    // The shown buttons share the row, left to right Cancel, No, OK (the main answer last).
    naviButton_sym* const order[] = {cancel_but.get(), no_but.get(), ok_but.get()};
    std::vector<naviButton_sym*> shown;
    for (naviButton_sym* b : order)
        if (b->visible()) shown.push_back(b);
    if (shown.empty()) return;
    const double n = static_cast<double>(shown.size());
    const double width = (kTextWidth - (n - 1) * kButtonGap) / n;
    double x = kTextX;
    for (auto* b : shown) {
        b->setButtonWidth(width);
        b->setPosition(x, kButtonsTop);
        x += width + kButtonGap;
    }
}

void alert_sym::setAlertNotificatonString(const std::string& ok, const std::string& cancel, const std::string& no) {
    NOTEOK = ok;
    CANCEL = cancel;
    NOTENOK = no;
}

void alert_sym::changeLanguage(ErrorStrings* texts) {
    texts_ = texts;
    const std::string language = texts ? texts->getLanguage() : std::string();
    UserTrace::getInstance().print(kTagChangeLanguage, "changelan: " + language);

    ausgabetext = maker_.makeShort(*this, ausgabetext, language);
    ausgabetext->setMouseEnabled(false);
    struct Relabel {
        naviButton_sym& button;
        const char* key;
    };
    for (const Relabel& r : {Relabel{*ok_but, "OK"}, Relabel{*cancel_but, "Cancel"}, Relabel{*no_but, "No"}}) {
        r.button.label = maker_.makeShort(r.button, r.button.label, language);
        r.button.label->setMouseEnabled(false);
        if (texts) r.button.label->setText(texts->getGuiText(r.key));
        r.button.setButtonWidth(r.button.buttonWidth());
    }
}

void alert_sym::show() {
    setVisible(true);
    if (auto* p = parent()) p->setChildIndex(self(), p->numChildren() - 1);
}

void alert_sym::answer(const std::string& word) {
    setVisible(false);
    signal.dispatch(receiverName, signalRecord(kAnswerKey, Value(word)));
}

void alert_sym::okTapped() {
    // Hidden at once; the answer follows after the delay, so the screens are drawn
    // without the dialog before the receiver acts (the window repaints after every
    // pointer event and every frame). A second tap restarts the delay.
    setVisible(false);
    // The tap answers the question shown now, whatever is asked before the answer goes out.
    tappedAnswer_ = NOTEOK;
    tappedReceiver_ = receiverName;
    if (!okTimer_) {
        okTimer_ = std::make_unique<Timer>(kOkDelayMs, 1);
        okTimer_->tick.add([this](int) { okTimerHandler(); });
    }
    okTimer_->reset();
    okTimer_->start();
}

void alert_sym::okTimerHandler() {
    // The receiver may drop this dialog while it handles the answer.
    const auto keep = weak_from_this().lock();
    okTimer_->stop();
    UserTrace::getInstance().print(kTagOkTimer, "OK_timerHandler");
    signal.dispatch(tappedReceiver_, signalRecord(kAnswerKey, Value(tappedAnswer_)));
}

void registerAlertSymbols() {
    auto& registry = SymbolRegistry::instance();
    registry.add<alert_sym>("alert_sym");
    registry.add<naviButtonOk_sym>("naviButtonOk_sym");
    registry.add<naviButtonCancel_sym>("naviButtonCancel_sym");
    registry.add<naviButtonNo_sym>("naviButtonNo_sym");
}

}  // namespace mivra
