/*
 * Swaps the desktop implementations into the shared facility slots and takes them out again. Code
 * that reaches a facility through its slot therefore needs no knowledge of the platform.
 */
#include "platform/desktop_facilities.h"

#include "platform/crash_reporter.h"
#include "platform/desktop_browser.h"
#include "platform/desktop_lifecycle.h"
#include "platform/desktop_web_view.h"
#include "platform/picture_qr_scanner.h"
#include "platform/qt_sound_player.h"
#include "platform/remote_config.h"

namespace mivra::platform {

void installDesktopFacilities(const DesktopSettings& settings) {
    Browser::install(std::make_unique<DesktopBrowser>());
    WebViews::install(std::make_unique<DesktopWebViews>());
    SoundPlayer::install(std::make_unique<QtSoundPlayer>());
    // A null source stands for no scanner, so an empty path never reaches file().
    QrScanner::install(std::make_unique<PictureQrScanner>(
        settings.qrPicture.empty() ? nullptr : PictureQrScanner::file(settings.qrPicture)));
    RemoteConfig::install(std::make_unique<FileRemoteConfig>(settings.remoteConfigFile));
    // A new reporter is neither initialised nor collecting, so it drops errors until both are set.
    CrashReporter::install(std::make_unique<FileCrashReporter>());
    Lifecycle::install(std::make_unique<DesktopLifecycle>());
}

void removeDesktopFacilities() {
    // Removal runs in the reverse order of installation.
    Lifecycle::reset();
    CrashReporter::reset();
    RemoteConfig::reset();
    QrScanner::reset();
    SoundPlayer::reset();
    WebViews::reset();
    Browser::reset();
}

}  // namespace mivra::platform
