#pragma once
// What becomes of an exception that reached the runtime's catch point (runtime/catch_point.h)
// once the app listens for uncaught errors: a trace line with where it was thrown and its
// text, and, for an error, a record with the crash reporter. The app goes on.

#include <string>

namespace mivra {

class UncaughtErrors {
public:
    static inline const std::string kTag = "uncaughtErrorHandler";

    // Installs the handler (again: still one).
    static void listen();
    // Exceptions pass on to their callers again (tests).
    static void stopListening();
};

}  // namespace mivra
