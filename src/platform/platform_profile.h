#pragma once
// The phone this process plays: operating system, version, brand, model and the user's
// preferred languages, and the app's id and build kind. The stand-ins of the location, system-information, toast, permission
// and notification extensions answer from it. It defaults to an Android phone, so that the
// app's phone paths (toasts, the permission walk, notifications) run on the desktop too.

#include <string>
#include <vector>

namespace mivra::platform {

struct PhoneProfile {
    std::string osName = "Android";  // "Android" or "IOS"
    std::string osVersion = "13";  // numbers joined by "."; the first is the major version
    std::string osBuild = "TQ3A.230805.001";
    std::string brand = "google";
    std::string model = "Pixel 7";
    std::string productName = "panther";
    std::string board = "panther";
    std::string manufacturer = "Google";
    std::vector<std::string> languages = {"de-DE", "en-US"};
    bool locationEnabled = true;
    // The app as the runtime knows it: its application id, and whether the runtime is a
    // debugging build (then errors also show as toasts and the version line says so).
    std::string applicationId = "com.mivra.app";
    bool debugBuild = false;

    // The runtime's platform-and-version text: the platform's code first ("AND", "IOS", "LNX"),
    // then the version's numbers joined by ",", as in "AND 13,0,0,0".
    std::string platformText() const;
    // The major version, 0 when the version text does not begin with a number.
    int majorVersion() const;
};

class PlatformProfile {
public:
    static PhoneProfile& current();
    // Back to the default Android phone (tests).
    static void reset();
    static PhoneProfile android();
    static PhoneProfile iphone();
    static PhoneProfile desktop();
};

}  // namespace mivra::platform
