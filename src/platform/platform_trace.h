#pragma once
// Trace lines of the platform stand-ins.
//
// The stand-ins sit below the app's trace facility, so they hand their lines to a sink
// that the layer above installs (the bindings install the app's trace). Without a sink the
// lines are dropped: nothing here writes to a system log. Keys, vectors and plain texts
// are never handed to the sink.

#include <functional>
#include <string>

namespace mivra::platform {

using TraceSink = std::function<void(const std::string& tag, const std::string& text)>;

// Replaces the sink; an empty function drops every line.
void setTraceSink(TraceSink sink);
bool hasTraceSink();
void trace(const std::string& tag, const std::string& text);

}  // namespace mivra::platform
