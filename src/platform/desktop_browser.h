#pragma once
// The external browser of the desktop: the address goes to the desktop's default browser.

#include "platform/browser.h"

namespace mivra::platform {

class DesktopBrowser : public Browser {
protected:
    void openAccepted(const std::string& url) override;
};

}  // namespace mivra::platform
