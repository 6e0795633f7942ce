#pragma once
// The phone's external browser: open an address outside the app.
//
// Only an absolute http or https address with a host is opened; any other text is refused
// with a trace line. A refusal, or a browser that cannot open the address, throws
// std::runtime_error, which the caller traces and otherwise ignores. Nothing is reported
// later, so there is nothing to wait for.
//
// The default is RecordingBrowser (tests, tools); the app installs DesktopBrowser.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/facility.h"

namespace mivra::platform {

class Browser : public Facility<Browser> {
public:
    virtual ~Browser() = default;

    // Opens the address, or throws std::runtime_error.
    void open(const std::string& url);

    // True for an absolute http or https address with a host, and nothing else.
    static bool acceptable(const std::string& url);
    // acceptable(), and a refusal traced under the caller's tag when not.
    static bool admit(const std::string& tag, const std::string& url);

    static std::unique_ptr<Browser> makeDefault();

protected:
    // Opens an address that passed the check; throws std::runtime_error on failure.
    virtual void openAccepted(const std::string& url) = 0;
};

// Records every address it opens; fails on request.
class RecordingBrowser : public Browser {
public:
    // Addresses opened, in order (refused ones are not among them).
    const std::vector<std::string>& opened() const { return opened_; }
    // The next opens fail with this message (empty: they succeed again).
    void setFailure(std::string message) { failure_ = std::move(message); }

protected:
    void openAccepted(const std::string& url) override;

private:
    std::vector<std::string> opened_;
    std::string failure_;
};

}  // namespace mivra::platform
