#pragma once
// The in-app web view of the desktop. It has no engine of its own: a local document is
// shown in a text field of the display runtime (the restricted HTML subset, which loads
// nothing), placed on the stage at the viewport; a remote address goes to the external
// browser (the installed Browser facility), and a browser that fails is the view's error.

#include <memory>

#include "platform/web_view.h"

namespace mivra {
class TextField;
}

namespace mivra::platform {

class DesktopWebView : public WebView {
public:
    DesktopWebView();
    ~DesktopWebView() override;

    void attach(Stage& stage) override;
    void detach() override;
    bool attached() const override;
    void setViewport(const QRectF& stageRect) override;
    QRectF viewport() const override { return viewport_; }
    void loadString(const std::string& html) override;

    // The text field that shows local documents (tests look at it).
    const TextField& page() const { return *page_; }

protected:
    void loadAccepted(const std::string& url) override;

private:
    std::shared_ptr<TextField> page_;
    QRectF viewport_;
};

class DesktopWebViews : public WebViews {
public:
    std::unique_ptr<WebView> create() override { return std::make_unique<DesktopWebView>(); }
};

}  // namespace mivra::platform
