#pragma once
// The in-app web view: a rectangle over the stage, in stage units, that shows a page.
//
// A view is made by the facility (WebViews::instance().create()), put on a stage with
// attach and taken off with detach; its viewport places it. loadURL opens only an absolute
// http or https address with a host; any other text is refused with a trace line and
// reported as an error. Location changes and errors are reported on the signals, through
// the loop, never inside the call that caused them; none is reported once the view is gone.
//
// The default is RecordingWebViews (tests); the app installs DesktopWebViews.

#include <QRectF>
#include <memory>
#include <string>
#include <vector>

#include "platform/facility.h"
#include "platform/reports.h"
#include "runtime/signal.h"

namespace mivra {
class Stage;
}

namespace mivra::platform {

class WebView {
public:
    WebView() = default;
    virtual ~WebView() = default;
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // Shows the view over the stage; a second attach moves it to the new stage.
    virtual void attach(Stage& stage) = 0;
    virtual void detach() = 0;
    virtual bool attached() const = 0;
    virtual void setViewport(const QRectF& stageRect) = 0;
    virtual QRectF viewport() const = 0;

    // Loads the address; a refused one is reported on `error`.
    void loadURL(const std::string& url);
    // Shows a local document: the display runtime's restricted HTML subset, loading nothing.
    virtual void loadString(const std::string& html) = 0;
    // The address shown ("" before the first load, "about:blank" for a local document).
    const std::string& location() const { return location_; }

    // The new address once a page begins to show.
    Signal<const std::string&> locationChange;
    // A page that could not be shown: the reason.
    Signal<const std::string&> error;

    static inline const std::string kBlank = "about:blank";
    static inline const std::string kRefused = "address refused";

protected:
    // Loads an address that passed the check; reports through reportLocation / reportError.
    virtual void loadAccepted(const std::string& url) = 0;
    void reportLocation(const std::string& url);
    void reportError(const std::string& reason);

private:
    std::string location_;
    Reports reports_;
};

class WebViews : public Facility<WebViews> {
public:
    virtual ~WebViews() = default;
    virtual std::unique_ptr<WebView> create() = 0;
    static std::unique_ptr<WebViews> makeDefault();
};

// What became of one recorded view; it outlives the view.
struct WebViewRecord {
    std::vector<std::string> loads;     // accepted addresses, in order
    std::vector<std::string> documents; // local documents shown
    std::vector<QRectF> viewports;      // every viewport set, in order
    int attaches = 0;
    int detaches = 0;
    bool attached = false;
    bool destroyed = false;
    class RecordingWebView* view = nullptr;  // the live view, null once it is gone
};

// Shows nothing. An accepted load reports its address as the new location, or an error
// when the facility is set to fail loads.
class RecordingWebView : public WebView {
public:
    RecordingWebView(std::shared_ptr<WebViewRecord> record, std::shared_ptr<const bool> failLoads);
    ~RecordingWebView() override;

    void attach(Stage& stage) override;
    void detach() override;
    bool attached() const override { return record_->attached; }
    void setViewport(const QRectF& stageRect) override;
    QRectF viewport() const override { return viewport_; }
    void loadString(const std::string& html) override;

    // The page failed after it began (through the loop, as the view would report it).
    void failPage(const std::string& reason);

protected:
    void loadAccepted(const std::string& url) override;

private:
    std::shared_ptr<WebViewRecord> record_;
    std::shared_ptr<const bool> failLoads_;  // the facility's switch, shared with its views
    QRectF viewport_;
};

class RecordingWebViews : public WebViews {
public:
    std::unique_ptr<WebView> create() override;
    // Every view made, oldest first.
    const std::vector<std::shared_ptr<WebViewRecord>>& records() const { return records_; }
    // Views that still exist.
    int liveViews() const;
    // Loads fail from now on (each reports an error instead of a location).
    void setFailLoads(bool on) { *failLoads_ = on; }

private:
    std::vector<std::shared_ptr<WebViewRecord>> records_;
    std::shared_ptr<bool> failLoads_ = std::make_shared<bool>(false);
};

}  // namespace mivra::platform
