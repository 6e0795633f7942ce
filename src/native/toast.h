#pragma once
// The binding to the toast extension: a short system message over the app. Class-level only;
// one extension context for the whole process, made by the first show().

#include <string>

namespace mivra {

class Toast {
public:
    static inline const std::string version = "1.0.0.7";
    static inline const std::string kExtensionId = "de.quillmoor.ToastDialog";
    static inline const std::string kContextType = "";
    static inline const std::string kEntryPoint = "Toast";
    static inline const std::string kNotSupported = "Toast is not supported on this platform";

    // Android's toast lengths and gravity constants.
    static constexpr int DISPLAYTIME_SHORT = 0;
    static constexpr int DISPLAYTIME_LONG = 1;
    static constexpr int NON = 0;
    static constexpr int LEFT = 3;
    static constexpr int RIGHT = 5;
    static constexpr int CENTER = 17;
    static constexpr int TOP = 48;
    static constexpr int BOTTOM = 80;

    // "You can not instantiate Toast directly": there are no Toast objects.
    Toast() = delete;

    // True when the runtime's platform-and-version text contains "IOS" or "AND".
    static bool isSupported();
    // Shows the message; the values pass to the extension unchanged. Throws std::runtime_error
    // "Toast is not supported on this platform" elsewhere; without the extension the message is
    // dropped with a trace line.
    static void show(const std::string& message, int displaytime = DISPLAYTIME_LONG, int gravity = NON,
                     int xOffset = 0, int yOffset = 0);

    static void forgetContext();
};

}  // namespace mivra
