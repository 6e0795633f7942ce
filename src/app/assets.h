#pragma once
// Where the app's assets (the shipped catalogue, pictures, sound, font table) are, whatever
// the working directory: the environment's MIVRA_APP_DIR, beside the executable
// (assets/), under the install prefix (share/mivra/assets), or in the source tree the
// executable was built from.

#include <string>

namespace mivra {

// The folder that holds progs.xml; "" when none of the places has it.
std::string findAssetsDir();

}  // namespace mivra
