#include "runtime/catch_point.h"

namespace mivra::uncaught {

namespace {
Handler& installed() {
    static Handler h;
    return h;
}
}  // namespace

void setHandler(Handler handler) { installed() = std::move(handler); }

bool hasHandler() { return static_cast<bool>(installed()); }

void report(const char* where) {
    std::string what;
    bool isError = false;
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
        isError = true;
    } catch (...) {
    }
    const Handler h = installed();  // a copy: the handler may replace itself
    if (!h) return;
    try {
        h(where, what, isError);
    } catch (...) {
        // A handler that fails itself must not take the app down with it.
    }
}

}  // namespace mivra::uncaught
