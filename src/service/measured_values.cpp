/*
 * Turns an answer's hexadecimal texts into a frame of bytes, has the frame decoded into measured
 * values and reduces the status value to its low bits.
 */
#include "service/measured_values.h"

#include <charconv>

#include "core/user_trace.h"

namespace mivra {

Frame frameFromHexTexts(const std::vector<std::string>& bytes) {
    Frame f{};
    for (std::size_t i = 0; i < f.size() && i < bytes.size(); ++i) {
        const std::string& t = bytes[i];
        unsigned v = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 16);
        // The whole text must parse and fit one byte: "1F" gives 31, while "1G", "0x1F" and "100"
        // leave the byte at 0.
        if (ec == std::errc() && end == t.data() + t.size() && !t.empty() && v <= 0xFF)
            f[i] = static_cast<std::uint8_t>(v);
    }
    return f;
}

Messwerte readMesswerteFormatiert(const std::vector<std::string>& bytes) {
    UserTrace::getInstance().print("60.90 service_sym_package service_sym.readMesswerteFormatiert");
    Messwerte m = parseMesswerte(frameFromHexTexts(bytes));
    // A status of 11 becomes 3, halted.
    m[messwert::kGeneratorStatus] = static_cast<int>(m[messwert::kGeneratorStatus]) & messwert::kStatusMask;
    return m;
}

}  // namespace mivra
