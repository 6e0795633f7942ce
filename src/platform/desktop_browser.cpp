/*
 * Passes an accepted address to Qt's desktop services and turns a refusal into an exception.
 */
#include "platform/desktop_browser.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "platform/platform_trace.h"

namespace mivra::platform {

void DesktopBrowser::openAccepted(const std::string& url) {
    // Success means the request was handed over, not that the page loaded.
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode)))
        throw std::runtime_error("the desktop's browser did not open the address");
    trace("Browser", "address handed to the desktop's browser");
}

}  // namespace mivra::platform
