#pragma once
// The app's listings in the phones' stores, opened in the external browser from the
// second start page when this app version can no longer serve.
//
// The two addresses are settings with defaults; the opener is the platform's external
// browser (the desktop's browser here) and can be replaced, so tests record the call.

#include <functional>
#include <string>

namespace mivra {

struct StoreListing {
    static std::string& playStoreUrl();
    static std::string& appStoreUrl();

    // Opens the address outside the app; throws std::runtime_error when it cannot.
    using Opener = std::function<void(const std::string& url)>;
    static void setOpener(Opener opener);
    static void open(const std::string& url);
    // Back to the defaults (tests).
    static void reset();
};

}  // namespace mivra
