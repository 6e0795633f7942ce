#pragma once
// The app's version numbers and their dotted text.

#include <string>

namespace mivra {

struct Version {
    static constexpr int Major = 2;
    static constexpr int Minor = 1;
    static constexpr int Build = 6;
    static constexpr int Revision = 2732;

    std::string thisVersion = std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Build) +
                              "." + std::to_string(Revision);
};

}  // namespace mivra
