#pragma once
// The compliance record of one programme start: ten fields joined by "/", built from the
// device's answer to "Start Generator" and sent to the server (or kept until it can be).
//
//   1-3 day, month, year of the device (answer bytes 13, 14, 15)
//   4   programme number of the start      5 treatments (bytes 3-4, base 255)
//   6   operating minutes (bytes 5-8, base 255)   7 dose in uA min (bytes 9-12, base 255)
//   8   programme name                     9 product code "MIV"
//   10  origin of the start (an app link's caller, "AS" for the app itself)
//
// The counters are combined with the base 255, as the device counts them.

#include <cstddef>
#include <optional>
#include <string>

#include "device/frame.h"

namespace mivra::compliance {

inline constexpr const char* kProductCode = "MIV";
inline constexpr const char* kAppOrigin = "AS";
inline constexpr std::size_t kMaxOriginLength = 32;
inline constexpr char kSeparator = '/';

// The origin as it may stand in a record: a plain token (letters, digits, ".", "_", "-",
// at most 32 characters); "AS" for anything else, the empty text among it.
std::string plainOrigin(const std::string& origin);

// The programme name with every "/" (the field separator) taken out.
std::string plainName(const std::string& name);

// The record for the start answer, or none when the device's day, month or year is 0
// (a device without a set clock documents nothing).
std::optional<std::string> build(const Frame& startAnswer, int programmNr, const std::string& programmName,
                                 const std::string& origin);

}  // namespace mivra::compliance
