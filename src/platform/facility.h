#pragma once
// The one installed implementation of a platform facility, for the whole process.
//
// Each facility interface derives from Facility<Itself> and names its default in
// makeDefault(): the recording fake, so that tests and tools never reach the desktop.
// The app installs the desktop implementations at start (installDesktopFacilities).
// Whoever installs owns nothing: the slot owns the implementation until the next
// install or reset.

#include <memory>
#include <utility>

namespace mivra::platform {

template <class Interface>
class Facility {
public:
    static Interface& instance() {
        auto& s = slot();
        if (!s) s = Interface::makeDefault();
        return *s;
    }
    static void install(std::unique_ptr<Interface> implementation) { slot() = std::move(implementation); }
    // Makes a T, installs it and hands it back (tests keep the reference to drive a fake).
    template <class T, class... Args>
    static T& use(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T& kept = *made;
        slot() = std::move(made);
        return kept;
    }
    // Back to the default on the next use.
    static void reset() { slot().reset(); }

private:
    static std::unique_ptr<Interface>& slot() {
        static std::unique_ptr<Interface> s;
        return s;
    }
};

}  // namespace mivra::platform
