/*
 * Serves the jobs that lead to web addresses: the two document jobs build a PDF address and hand
 * it to the external browser, while the web site job shows the shop address in an in-app view.
 * buttonsOn() starts a job, and showWeb() has to make the view before loadURL() can load into it.
 * A view error comes back as a signal, which puts up a hint and closes the view. The exit button
 * detaches the view and ends the screen with a bubbling event.
 */
#include "screens/willkommen_sym.h"

#include <cctype>
#include <stdexcept>

#include "core/app_events.h"
#include "core/error_strings.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "platform/browser.h"
#include "runtime/display/art.h"
#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "runtime/display/stage.h"
#include "runtime/loop.h"
#include "screens/kontakt_sym.h"
#include "screens/screen_parts.h"
#include "runtime/text.h"

namespace mivra {

namespace {
constexpr const char* kTag = "65.1 screens_package willkommen_sym";
constexpr const char* kWrapperTag = "65.2 screens_package WebViewWrapper";
constexpr const char* kDocsDefault = "https://docs.mivra.example";
constexpr const char* kShopDefault = "https://shop.mivra.example/mivra";
constexpr const char* kDocumentLanguage = "EN";  // the documents exist in English only
constexpr const char* kPdf = ".pdf";

void trace(const std::string& text) { UserTrace::getInstance().print(kTag, Value(text)); }

}  // namespace

// ---- DocumentSites

std::string& DocumentSites::docsSite() {
    // Handed out by reference and read each time an address is built, so a changed site counts
    // from the next job on.
    static std::string s = kDocsDefault;
    return s;
}

std::string& DocumentSites::shopSite() {
    static std::string s = kShopDefault;
    return s;
}

void DocumentSites::reset() {
    docsSite() = kDocsDefault;
    shopSite() = kShopDefault;
}

// ---- WebViewWrapper

WebViewWrapper::WebViewWrapper(Stage& stage) : view_(platform::WebViews::instance().create()) {
    // Both listeners are in place before attach(), so that nothing the view reports from then on
    // is missed.
    view_->locationChange.add([](const std::string& url) { UserTrace::getInstance().print(kWrapperTag, Value(url)); });
    view_->error.add([this](const std::string& reason) {
        UserTrace::getInstance().print(kWrapperTag, Value("error: " + reason));
        // The reason goes to the trace only; listeners get the same fixed text key for each error.
        signal.dispatch(kChannel, signalRecord(kErrorKey, Value(kPageNotAvailable)));
    });
    view_->attach(stage);
    view_->setViewport(kShown);
}

WebViewWrapper::~WebViewWrapper() {
    // deleteView() may have detached the view already, hence the check in both places.
    if (view_->attached()) view_->detach();
}

void WebViewWrapper::loadURL(const std::string& url) { view_->loadURL(url); }

void WebViewWrapper::deleteView() {
    if (view_->attached()) view_->detach();
}

void WebViewWrapper::setHide(bool hidden) {
    hidden_ = hidden;
    // Hiding only changes the viewport; the view stays attached.
    view_->setViewport(hidden ? kHidden : kShown);
}

// ---- willkommen_sym

willkommen_sym::willkommen_sym() {
    art::card(graphics(), QRectF(0, 0, 480, 800), art::kBackground, 0);
    // The place of the in-app view, which the platform draws over the stage.
    art::card(graphics(), WebViewWrapper::kShown, art::kSurface, 0);
    art::divider(graphics(), 0, WebViewWrapper::kShown.top() - 1, 480);
    art::divider(graphics(), 0, WebViewWrapper::kShown.bottom(), 480);
    hint_ = screens::placeField(*this, "hinweis_txt", QRectF(40, 300, 400, 120),
                                art::textFormat(art::kFontRegular, art::kBodySize, art::kStop, TextFormat::Align::Center),
                                "", true, true);
    hint_->setVisible(false);
    exit_ = std::make_shared<weiter_btn>();
    exit_->setName("willkommenExit_btn");
    // Twelve units from the right edge and centred in the strip above the in-app view, which would
    // cover a button placed within its own area.
    exit_->setPosition(480 - 12 - weiter_btn::kWidth, (WebViewWrapper::kShown.top() - weiter_btn::kHeight) / 2);
    addChild(exit_);
    exit_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { exitTapped(); });
}

willkommen_sym::~willkommen_sym() = default;

// Only the pointer is kept, so the texts must outlive their use here; while it is null the hint
// shows the bare text key.
void willkommen_sym::aktualTexte(ErrorStrings* texts) { texts_ = texts; }

// The part after the last underscore, or the whole entry if it has none, picks the file in any
// letter case: "x_nm" gives EN_NM.pdf and "x_us" gives ENUS.pdf. Any other ending, or a list too
// short to hold the entry, gives EN.pdf.
std::string willkommen_sym::instructionsAddress(const std::vector<std::string>& versions) {
    std::string suffix;
    if (versions.size() > kKindEntry) {
        const std::string& kind = versions[kKindEntry];
        const auto cut = kind.rfind('_');
        const std::string last = text::upper(cut == std::string::npos ? kind : kind.substr(cut + 1));
        if (last == "NM") suffix = "_NM";
        if (last == "US") suffix = "US";
    }
    return DocumentSites::docsSite() + kInstructionsPath + kDocumentLanguage + suffix + kPdf;
}

std::string willkommen_sym::manualAddress() {
    return DocumentSites::docsSite() + kManualPath + kDocumentLanguage + kPdf;
}

// A failure is traced and goes no further, so callers carry on and loadURL() still reaches end().
void willkommen_sym::openOutside(const std::string& url) {
    try {
        platform::Browser::instance().open(url);
    } catch (const std::exception& e) {
        trace(std::string("browser: ") + e.what());
    }
}

void willkommen_sym::buttonsOn(const std::string& job, const std::string& pageName,
                               const std::vector<std::string>& versions) {
    (void)pageName;  // none of these jobs names a page
    // A hint left by an earlier page error must not stay up during the new job.
    hint_->setVisible(false);
    job_ = job;
    versions_ = versions;
    if (job == Stati::BEDIENUNGSANLEITUNG || job == Stati::HANDBUCH) {
        const std::string url = job == Stati::HANDBUCH ? manualAddress() : instructionsAddress(versions_);
        trace(url);
        loadURL(url);
        openOutside(url);
    } else if (job == Stati::WEBSEITE) {
        showWeb();
        loadURL(DocumentSites::shopSite());
    }
}

void willkommen_sym::showWeb() {
    setVisible(true);
    // Drops an earlier view first, so that at most one is held.
    webOFF();
    Stage* s = stage();
    if (!s) {
        trace("showWeb: not on the stage");
        return;
    }
    view_ = std::make_unique<WebViewWrapper>(*s);
    viewListener_ = view_->signal.add([this](const std::string&, const Value& v) { viewSignal(v); });
}

// Without a view, as after showWeb() off the stage, the documents' site opens outside whatever the
// url, and the screen ends.
void willkommen_sym::loadURL(const std::string& url) {
    if (view_) {
        view_->loadURL(url);
        return;
    }
    openOutside(DocumentSites::docsSite());
    end();
}

void willkommen_sym::webOFF() {
    trace("webOFF");
    if (!view_) return;
    view_->deleteView();
    releaseView();
}

// Needs a view in view_; webOFF() checks that before calling.
void willkommen_sym::releaseView() {
    // The view may be the one reporting (its error reached us through its signal): it goes
    // on a later turn of the loop, and no longer reaches this screen.
    std::shared_ptr<WebViewWrapper> old(view_.release());
    old->signal.remove(viewListener_);
    // The empty task exists to hold a reference: the wrapper is destroyed once the loop has
    // dropped the task, not inside its own signal.
    Loop::current().post([old] {});
}

void willkommen_sym::exitTapped() {
    trace("willkommenExit_btn");
    // Detaches only. The wrapper stays in view_ until webOFF() releases it, so a set view_ does
    // not prove that a page is on screen.
    if (view_) view_->deleteView();
    end();
}

void willkommen_sym::end() {
    // Hidden before the event goes out, so listeners find the screen already gone.
    setVisible(false);
    MeinStringEvent e(MeinStringEvent::ERGEBNIS_OK, true, false, kEndWord);
    dispatchEvent(e);
}

void willkommen_sym::viewSignal(const Value& record) {
    if (record.get("key").asText() == WebViewWrapper::kErrorKey &&
        record.get("value").asText() == WebViewWrapper::kPageNotAvailable) {
        hint_ = maker_.make(*this, hint_, art::kFontRegular, art::kStop, art::kBodySize, TextFormat::Align::Center);
        hint_->setText(texts_ ? texts_->getGuiText(WebViewWrapper::kPageNotAvailable)
                              : std::string(WebViewWrapper::kPageNotAvailable));
        hint_->setVisible(true);
        // The exit button goes back to the top, so that the newly made hint field cannot lie over
        // it.
        setChildIndex(exit_, numChildren() - 1);
    }
    // The view goes whatever was signalled; the screen itself stays up until the exit button is
    // tapped.
    webOFF();
}

void willkommen_sym::saveWillkommenStatus() {
    if (view_) savedHide_ = view_->hide();
}

void willkommen_sym::restoreWillkommenStatus() {
    // Does nothing when no state was ever saved or when the view has gone since.
    if (savedHide_ && view_) view_->setHide(*savedHide_);
}

}  // namespace mivra
