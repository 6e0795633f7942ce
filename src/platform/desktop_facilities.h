#pragma once
// Installs this platform's implementation of every facility in place of the recording
// defaults: the desktop's browser and web view, Qt Multimedia sound, the picture QR
// scanner, remote configuration and crash reports from files, the desktop lifecycle.
// Needs the Q(Gui)Application; the app calls it once at start.

#include <string>

namespace mivra::platform {

struct DesktopSettings {
    // The remote configuration's file; "" reads as a failed fetch.
    std::string remoteConfigFile;
    // The picture the QR scanner reads; "" leaves the phone without a scanner.
    std::string qrPicture;
};

void installDesktopFacilities(const DesktopSettings& settings);
// Back to the recording defaults: the app calls it before the Q(Gui)Application goes, so
// that no player or connection outlives it.
void removeDesktopFacilities();

}  // namespace mivra::platform
