#pragma once
// The app's listings in the phones' stores, opened in the external browser from the
// second start page when this app version can no longer serve.
//
// The two addresses are settings with defaults; they open through the platform's
// external browser (platform/browser.h), which tests replace by its recording fake.

#include <string>

namespace mivra {

struct StoreListing {
    static std::string& playStoreUrl();
    static std::string& appStoreUrl();

    // Opens the address outside the app; throws std::runtime_error when it cannot.
    static void open(const std::string& url);
    // Back to the default addresses (tests).
    static void reset();
};

}  // namespace mivra
