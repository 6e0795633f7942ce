#pragma once
// What every fuzz target runs in: an offscreen Qt application, app and storage
// directories of its own under a temporary folder, a virtual clock as the current loop.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/loop.h"

namespace mivra::fuzz {

// Made on the first call and kept for the life of the process.
struct Environment {
    VirtualLoop loop;
    std::string appDir;
    std::string storageDir;
};
Environment& environment();

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace mivra::fuzz
