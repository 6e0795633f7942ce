/*
 * Keeps the two store addresses as function-local strings, filled from the defaults on first use
 * and handed out by reference, so assigning through an accessor changes the address for later
 * callers; opening takes whatever address the caller passes.
 */
#include "screens/store_listing.h"

#include "platform/browser.h"

namespace mivra {

namespace {
constexpr const char* kPlayStoreDefault = "https://play.google.com/store/apps/details?id=com.mivra.app";
constexpr const char* kAppStoreDefault = "https://apps.apple.com/app/mivra/id1000000000";
}  // namespace

std::string& StoreListing::playStoreUrl() {
    static std::string url = kPlayStoreDefault;
    return url;
}

std::string& StoreListing::appStoreUrl() {
    static std::string url = kAppStoreDefault;
    return url;
}

void StoreListing::open(const std::string& url) { platform::Browser::instance().open(url); }

void StoreListing::reset() {
    playStoreUrl() = kPlayStoreDefault;
    appStoreUrl() = kAppStoreDefault;
}

}  // namespace mivra
