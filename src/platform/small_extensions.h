#pragma once
// The native sides of the location, system-information and toast extensions, answered from
// the platform profile. Toasts are recorded, not drawn: the desktop has no toast of its own.

#include <string>
#include <vector>

#include "platform/extension_context.h"

namespace mivra::platform {

class LocationBackend : public ExtensionContext {
public:
    static inline const std::string kExtensionId = "de.quillmoor.Location";
    static inline const std::string kIsLocationEnabled = "isLocationEnabled";
    static inline const std::string kLaunchSettings = "LaunchVornelIscaSettings";

    Value call(const std::string& word, const std::vector<Value>& args) override;

    // How often the phone's location settings were opened, over the whole process.
    static int settingsLaunches();
    static void resetRecord();
};

class SystemInfoBackend : public ExtensionContext {
public:
    static inline const std::string kExtensionId = "de.quillmoor.SystemInfo";

    // OS_NAME, OS_VERSION, OS_BUILD, PRODUCT_MODEL, PRODUCT_BRAND, PRODUCT_NAME, PRODUCT_BOARD,
    // PRODUCT_MANUFACTURER; anything else answers undefined.
    Value call(const std::string& word, const std::vector<Value>& args) override;

    // How many questions reached the extension, over the whole process.
    static int questions();
    static void resetRecord();
};

struct ShownToast {
    std::string message;
    int displaytime = 0;
    int gravity = 0;
    int xOffset = 0;
    int yOffset = 0;
};

class ToastBackend : public ExtensionContext {
public:
    static inline const std::string kExtensionId = "de.quillmoor.ToastDialog";

    // The toast entry point takes the message first, then display time, gravity, x and y offset.
    Value call(const std::string& message, const std::vector<Value>& args) override;

    // Every toast shown in this process, in order.
    static const std::vector<ShownToast>& shown();
    static void resetRecord();
};

}  // namespace mivra::platform
