#pragma once
// Sends the platform stand-ins' trace lines to the app's trace facility.

namespace mivra {

// Installs the bridge once; later calls keep a sink already installed (a test's own, say).
void installPlatformTrace();

}  // namespace mivra
