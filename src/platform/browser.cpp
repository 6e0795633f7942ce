/*
 * Judges an address as text before it reaches the virtual openAccepted, so an implementation
 * called through open gets only addresses that passed. Refusal and failed opening both reach the
 * caller as an exception.
 */
#include "platform/browser.h"

#include <QString>
#include <QUrl>

#include "platform/platform_trace.h"

namespace mivra::platform {

bool Browser::acceptable(const std::string& url) {
    // Strict parsing rejects malformed text that the default tolerant mode would repair, such as a
    // stray space.
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative()) return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme != "http" && scheme != "https") return false;
    return !parsed.host().isEmpty();
}

bool Browser::admit(const std::string& tag, const std::string& url) {
    if (acceptable(url)) return true;
    // The address itself stays out of the trace: a caller's link may carry its own tokens.
    trace(tag, "address refused: not an absolute http or https address with a host");
    return false;
}

void Browser::open(const std::string& url) {
    if (!admit("Browser", url)) throw std::runtime_error("address refused by the browser");
    openAccepted(url);
}

std::unique_ptr<Browser> Browser::makeDefault() { return std::make_unique<RecordingBrowser>(); }

void RecordingBrowser::openAccepted(const std::string& url) {
    // Thrown before the address is recorded, so opened() lists successes only.
    if (!failure_.empty()) throw std::runtime_error(failure_);
    opened_.push_back(url);
    trace("Browser", "opened an address");
}

}  // namespace mivra::platform
