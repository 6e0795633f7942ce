/*
 * Keeps one process-wide sink in a function-local static, made on first use, and passes it each
 * line while set.
 */
#include "platform/platform_trace.h"

#include <utility>

namespace mivra::platform {

namespace {
TraceSink& sink() {
    static TraceSink s;
    return s;
}
}  // namespace

void setTraceSink(TraceSink s) { sink() = std::move(s); }

bool hasTraceSink() { return static_cast<bool>(sink()); }

void trace(const std::string& tag, const std::string& text) {
    if (sink()) sink()(tag, text);
}

}  // namespace mivra::platform
