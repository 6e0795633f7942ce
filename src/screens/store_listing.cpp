#include "screens/store_listing.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <stdexcept>

namespace mivra {

namespace {
constexpr const char* kPlayStoreDefault = "https://play.google.com/store/apps/details?id=com.mivra.app";
constexpr const char* kAppStoreDefault = "https://apps.apple.com/app/mivra/id1000000000";

StoreListing::Opener& opener() {
    static StoreListing::Opener o;
    return o;
}
}  // namespace

std::string& StoreListing::playStoreUrl() {
    static std::string url = kPlayStoreDefault;
    return url;
}

std::string& StoreListing::appStoreUrl() {
    static std::string url = kAppStoreDefault;
    return url;
}

void StoreListing::setOpener(Opener o) { opener() = std::move(o); }

void StoreListing::open(const std::string& url) {
    if (opener()) {
        opener()(url);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(url))))
        throw std::runtime_error("the external browser did not open " + url);
}

void StoreListing::reset() {
    playStoreUrl() = kPlayStoreDefault;
    appStoreUrl() = kAppStoreDefault;
    opener() = nullptr;
}

}  // namespace mivra
