/*
 * Answers extension calls for location, system information and toasts from the current platform
 * profile, without opening any real screen. Each backend compares the word it gets with the ones
 * it knows and keeps a record of its calls. The records are function-local statics shared by the
 * whole process, so they carry over from one backend object to the next until resetRecord clears
 * them.
 */
#include "platform/small_extensions.h"

#include "platform/platform_profile.h"
#include "platform/platform_trace.h"

namespace mivra::platform {

namespace {
int& launches() {
    static int n = 0;
    return n;
}
int& asked() {
    static int n = 0;
    return n;
}
std::vector<ShownToast>& toasts() {
    static std::vector<ShownToast> all;
    return all;
}
// A missing argument counts as 0, so a toast called with only the argument 3 is recorded as 3, 0,
// 0, 0.
int intArg(const std::vector<Value>& args, std::size_t i) { return i < args.size() ? args[i].asInt() : 0; }
}  // namespace

Value LocationBackend::call(const std::string& word, const std::vector<Value>&) {
    if (word == kIsLocationEnabled) return Value(PlatformProfile::current().locationEnabled);
    if (word == kLaunchSettings) {
        ++launches();
        trace("LocationBackend", "location settings opened");
        return Value();
    }
    trace("LocationBackend", "unknown command word " + word);
    return Value();
}

int LocationBackend::settingsLaunches() { return launches(); }
void LocationBackend::resetRecord() { launches() = 0; }

Value SystemInfoBackend::call(const std::string& word, const std::vector<Value>&) {
    // Counted before the word is matched, so unknown words raise the count too.
    ++asked();
    const PhoneProfile& p = PlatformProfile::current();
    if (word == "OS_NAME") return Value(p.osName);
    if (word == "OS_VERSION") return Value(p.osVersion);
    if (word == "OS_BUILD") return Value(p.osBuild);
    if (word == "PRODUCT_MODEL") return Value(p.model);
    if (word == "PRODUCT_BRAND") return Value(p.brand);
    if (word == "PRODUCT_NAME") return Value(p.productName);
    if (word == "PRODUCT_BOARD") return Value(p.board);
    if (word == "PRODUCT_MANUFACTURER") return Value(p.manufacturer);
    trace("SystemInfoBackend", "unknown command word " + word);
    return Value();
}

int SystemInfoBackend::questions() { return asked(); }
void SystemInfoBackend::resetRecord() { asked() = 0; }

Value ToastBackend::call(const std::string& message, const std::vector<Value>& args) {
    toasts().push_back({message, intArg(args, 0), intArg(args, 1), intArg(args, 2), intArg(args, 3)});
    trace("ToastBackend", "toast shown, display time " + std::to_string(intArg(args, 0)));
    return Value();
}

// Refers to the live list: later toasts appear in it, and may invalidate iterators into it.
const std::vector<ShownToast>& ToastBackend::shown() { return toasts(); }
void ToastBackend::resetRecord() { toasts().clear(); }

}  // namespace mivra::platform
