#pragma once
// The binding to the location extension: whether the phone's location service is on, and
// opening the phone's location settings. One extension context for the whole process, made by
// the first successful initialize(); binding objects may be made freely and share it.

#include <string>

namespace mivra {

class Location {
public:
    static inline const std::string version = "1.0.0.6";
    static inline const std::string kExtensionId = "de.quillmoor.Location";
    static inline const std::string kContextType = "";
    static inline const std::string kEntryPoint = "LocationFunctions";

    // True once the context exists; a failed attempt answers false and the next one tries again.
    // Sends nothing: the extension has no initialisation command.
    bool initialize();
    // "isLocationEnabled"; false without a context.
    bool isLocationEnabled();
    // "LaunchVornelIscaSettings": the phone opens its location settings.
    void LaunchVornelIscaSettings();

    static void forgetContext();
};

}  // namespace mivra
