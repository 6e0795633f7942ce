/*
 * Checks addresses, delivers reports through a queue, and supplies a recording view that shows
 * nothing. loadURL is the gate: only an admitted address reaches loadAccepted, and the outcome
 * comes back through reportLocation or reportError. The recording facility and each view share a
 * record, which the view fills in.
 */
#include "platform/web_view.h"

#include <algorithm>

#include "platform/browser.h"

namespace mivra::platform {

void WebView::loadURL(const std::string& url) {
    if (!Browser::admit("WebView", url)) {
        reportError(kRefused);
        return;
    }
    loadAccepted(url);
}

void WebView::reportLocation(const std::string& url) {
    // Until the posted task runs, location() still gives the old address. The task stores the new
    // one before dispatching, so a listener that asks location() gets the address it was just
    // told.
    reports_.post([this, url] {
        location_ = url;
        locationChange.dispatch(url);
    });
}

void WebView::reportError(const std::string& reason) {
    reports_.post([this, reason] { error.dispatch(reason); });
}

std::unique_ptr<WebViews> WebViews::makeDefault() { return std::make_unique<RecordingWebViews>(); }

RecordingWebView::RecordingWebView(std::shared_ptr<WebViewRecord> record, std::shared_ptr<const bool> failLoads)
    : record_(std::move(record)), failLoads_(std::move(failLoads)) {
    record_->view = this;
}

RecordingWebView::~RecordingWebView() {
    // The facility still holds the record, so the raw pointer must be cleared here or it would
    // dangle. The detach count is left as it was.
    record_->view = nullptr;
    record_->destroyed = true;
    record_->attached = false;
}

void RecordingWebView::attach(Stage&) {
    ++record_->attaches;
    record_->attached = true;
}

void RecordingWebView::detach() {
    ++record_->detaches;
    record_->attached = false;
}

void RecordingWebView::setViewport(const QRectF& stageRect) {
    viewport_ = stageRect;
    record_->viewports.push_back(stageRect);
}

void RecordingWebView::loadString(const std::string& html) {
    record_->documents.push_back(html);
    reportLocation(kBlank);
}

void RecordingWebView::loadAccepted(const std::string& url) {
    record_->loads.push_back(url);
    if (*failLoads_) reportError("page could not be loaded");
    else reportLocation(url);
}

void RecordingWebView::failPage(const std::string& reason) { reportError(reason); }

std::unique_ptr<WebView> RecordingWebViews::create() {
    records_.push_back(std::make_shared<WebViewRecord>());
    return std::make_unique<RecordingWebView>(records_.back(), failLoads_);
}

int RecordingWebViews::liveViews() const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [](const auto& r) { return !r->destroyed; }));
}

}  // namespace mivra::platform
