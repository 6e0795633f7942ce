#pragma once
// The one place where an exception that nobody caught ends: thrown by a loop task (timers
// run as loop tasks), a signal listener or a window event handler.
//
// While a handler is installed (the app installs one that traces the error and records it
// with the crash reporter), such an exception goes to the handler and the app goes on with
// the next task, listener or event. Without a handler it passes on to the caller as before,
// so a test sees its own failures.

#include <exception>
#include <functional>
#include <string>

namespace mivra::uncaught {

// where: what was running ("loop task", "signal listener", "window event");
// what: the exception's what(), or "" for a thrown value that is no std::exception.
using Handler = std::function<void(const std::string& where, const std::string& what, bool isError)>;

void setHandler(Handler handler);
bool hasHandler();
// Hands the exception now being handled to the handler (call only inside a catch block).
void report(const char* where);

// Runs fn; with a handler installed, an exception out of fn is reported and swallowed.
template <class Fn>
void guard(const char* where, Fn&& fn) {
    if (!hasHandler()) {
        fn();
        return;
    }
    try {
        fn();
    } catch (...) {
        report(where);
    }
}

}  // namespace mivra::uncaught
