#include "service/compliance_record.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "device/answers.h"
#include "runtime/value.h"

namespace mivra::compliance {

namespace {
bool tokenCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) != 0 || c == '.' || c == '_' || c == '-';
}
}  // namespace

std::string plainOrigin(const std::string& origin) {
    if (origin.empty() || origin.size() > kMaxOriginLength) return kAppOrigin;
    if (!std::all_of(origin.begin(), origin.end(), tokenCharacter)) return kAppOrigin;
    return origin;
}

std::string plainName(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (c != kSeparator) out += c;
    return out;
}

std::optional<std::string> build(const Frame& startAnswer, int programmNr, const std::string& programmName,
                                 const std::string& origin) {
    using namespace compliance_offset;
    if (startAnswer[kDay] == 0 || startAnswer[kMonth] == 0 || startAnswer[kYear] == 0) return std::nullopt;
    // day, month, year, (unset), treatments, minutes, dose
    const std::vector<double> v = parseCompliance(startAnswer);
    const std::vector<std::string> fields = {
        numberToString(v[0]), numberToString(v[1]), numberToString(v[2]), std::to_string(programmNr),
        numberToString(v[4]), numberToString(v[5]), numberToString(v[6]), plainName(programmName),
        kProductCode,         plainOrigin(origin)};
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) record += kSeparator;
        record += fields[i];
    }
    return record;
}

}  // namespace mivra::compliance
