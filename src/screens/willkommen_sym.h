#pragma once
// The web and document screen. Its jobs are named by the app-status words the
// controller sets before it calls the screen: the instructions for use and the app
// manual (PDF documents, opened in the phone's external browser) and the shop page
// (an in-app web view inside the screen).
//
// A document job asks the external browser first for the documentation site's home
// (loadURL without a view), hides the screen and sends "willkommenEnd", then asks for
// the document itself. The documents are always the English ones.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clone_text.h"
#include "platform/web_view.h"
#include "runtime/display/clip.h"
#include "runtime/display/text_field.h"
#include "runtime/signal.h"

namespace mivra {

class ErrorStrings;
class Stage;
class weiter_btn;

// The documentation site and the shop page: settings with placeholder defaults.
struct DocumentSites {
    static std::string& docsSite();  // with its scheme, no "/" at the end
    static std::string& shopSite();
    // Back to the defaults (tests).
    static void reset();
};

// The in-app web view in its fixed place on the stage, which can move out of sight and
// reports a page that cannot be loaded on `signal` ("WebViewWrapper", {key "ERROR",
// value "PagIsNotAvailable"}).
class WebViewWrapper {
public:
    static constexpr const char* kChannel = "WebViewWrapper";
    static constexpr const char* kErrorKey = "ERROR";
    static constexpr const char* kPageNotAvailable = "PagIsNotAvailable";
    static inline const QRectF kShown{0, 75, 480, 665};
    static inline const QRectF kHidden{1000, 75, 480, 665};

    explicit WebViewWrapper(Stage& stage);
    ~WebViewWrapper();
    WebViewWrapper(const WebViewWrapper&) = delete;
    WebViewWrapper& operator=(const WebViewWrapper&) = delete;

    void loadURL(const std::string& url);
    // Takes the view off the stage; it is no longer shown.
    void deleteView();
    bool hide() const { return hidden_; }
    void setHide(bool hidden);

    ChannelSignal signal;
    platform::WebView& view() { return *view_; }

private:
    std::unique_ptr<platform::WebView> view_;
    bool hidden_ = false;
};

class willkommen_sym : public Clip {
public:
    static constexpr const char* kEndWord = "willkommenEnd";
    static constexpr const char* kInstructionsPath = "/instructions-for-use/Mivra_BA_Mivra_instructions-for-use_";
    static constexpr const char* kManualPath = "/manual/mivra-app/Mivra_HB_Mivra-App_Manual_";
    static constexpr std::size_t kKindEntry = 6;  // the catalogue's kind in the version list

    willkommen_sym();
    ~willkommen_sym() override;

    // Keeps the texts (owned by the caller).
    void aktualTexte(ErrorStrings* texts);
    // Carries out a job: BEDIENUNGSANLEITUNG, HANDBUCH or WEBSEITE; any other does nothing.
    void buttonsOn(const std::string& job, const std::string& pageName, const std::vector<std::string>& versions);
    // Shows the screen with a new in-app view (an open one is closed first).
    void showWeb();
    // The open view loads the address; without one the documentation site's home opens
    // in the external browser and the screen ends.
    void loadURL(const std::string& url);
    // Closes the open view, if any.
    void webOFF();
    void saveWillkommenStatus();
    void restoreWillkommenStatus();

    // The addresses of the two documents.
    static std::string instructionsAddress(const std::vector<std::string>& versions);
    static std::string manualAddress();

    WebViewWrapper* myWebView() const { return view_.get(); }
    const std::string& job() const { return job_; }
    const std::shared_ptr<weiter_btn>& willkommenExit_btn() const { return exit_; }
    const std::shared_ptr<TextField>& hinweis_txt() const { return hint_; }

private:
    void exitTapped();
    void viewSignal(const Value& record);
    void end();
    // Drops the open view on a later loop turn (it may be reporting right now).
    void releaseView();
    static void openOutside(const std::string& url);

    std::unique_ptr<WebViewWrapper> view_;
    std::string job_;
    std::vector<std::string> versions_;
    ErrorStrings* texts_ = nullptr;
    std::optional<bool> savedHide_;
    std::shared_ptr<weiter_btn> exit_;
    std::shared_ptr<TextField> hint_;
    ListenerId viewListener_ = 0;
    cloneText maker_;
};

}  // namespace mivra
