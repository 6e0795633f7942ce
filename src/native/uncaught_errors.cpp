#include "native/uncaught_errors.h"

#include "core/user_trace.h"
#include "platform/crash_reporter.h"
#include "runtime/catch_point.h"

namespace mivra {

void UncaughtErrors::listen() {
    uncaught::setHandler([](const std::string& where, const std::string& what, bool isError) {
        UserTrace::getInstance().print(kTag, Value(where + ": " + (isError ? what : "a thrown value that is no error")));
        // Only errors are recorded; another thrown value has no text worth a report.
        if (isError) platform::CrashReporter::instance().recordError(what, where);
    });
}

void UncaughtErrors::stopListening() { uncaught::setHandler(nullptr); }

}  // namespace mivra
