/*
 * Shows local HTML in one text field that it moves on and off the stage, and passes remote
 * addresses to the installed browser. Each load ends in a location or an error report.
 */
#include "platform/desktop_web_view.h"

#include <stdexcept>

#include "platform/browser.h"
#include "platform/platform_trace.h"
#include "runtime/display/stage.h"
#include "runtime/display/text_field.h"

namespace mivra::platform {

namespace {
constexpr std::uint32_t kPageColour = 0xFFFFFF;
constexpr std::uint32_t kTextColour = 0x1F2933;
constexpr double kTextSize = 20;
}  // namespace

DesktopWebView::DesktopWebView() : page_(std::make_shared<TextField>()) {
    page_->setMultiline(true);
    page_->setWordWrap(true);
    page_->setSelectable(false);
    page_->setBackground(true);
    page_->setBackgroundColor(kPageColour);
    page_->setDefaultTextFormat(TextFormat("Avenir_Next", kTextSize, kTextColour));
}

// The stage shares ownership of the field, which would otherwise stay visible after the view is
// gone.
DesktopWebView::~DesktopWebView() { detach(); }

void DesktopWebView::attach(Stage& stage) {
    detach();
    stage.addChild(page_);
}

void DesktopWebView::detach() {
    // The view's own pointer keeps the field alive after removal, so its content and position
    // survive a later attach.
    if (Container* parent = page_->parent()) parent->removeChild(page_.get());
}

bool DesktopWebView::attached() const { return page_->parent() != nullptr; }

void DesktopWebView::setViewport(const QRectF& stageRect) {
    viewport_ = stageRect;
    page_->setX(stageRect.x());
    page_->setY(stageRect.y());
    page_->setFieldSize(stageRect.width(), stageRect.height());
}

void DesktopWebView::loadString(const std::string& html) {
    page_->setHtmlText(html);
    // A local document has no address of its own, so kBlank is reported.
    reportLocation(kBlank);
}

void DesktopWebView::loadAccepted(const std::string& url) {
    try {
        Browser::instance().open(url);
    } catch (const std::exception& e) {
        trace("WebView", std::string("page not shown: ") + e.what());
        reportError(e.what());
        return;
    }
    // Cleared only once the browser has taken the address; after a failure the previous document
    // stays.
    page_->setText("");
    reportLocation(url);
}

}  // namespace mivra::platform
