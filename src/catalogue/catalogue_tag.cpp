#include "catalogue/catalogue_tag.h"

#include "catalogue/link_update.h"
#include "platform/crypto_backend.h"

namespace mivra::catalogue {

namespace {

constexpr const char* kOpen = "<tag>";
constexpr const char* kClose = "</tag>";
constexpr const char* kEmpty = "<tag/>";

std::string trim(const std::string& s) {
    const char* ws = " \t\r\n";
    const std::size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

}  // namespace

std::string_view coveredPart(std::string_view documentText) {
    const std::size_t first = documentText.find(link::kHashEnd);
    if (first == std::string_view::npos) return {};
    const std::size_t start = first + link::kHashEnd.size();
    const std::size_t second = documentText.find(link::kHashEnd, start);
    return documentText.substr(start, second == std::string_view::npos ? std::string_view::npos : second - start);
}

std::string digestOf(std::string_view documentText) {
    return platform::digest::base64Encode(platform::digest::md5Raw(coveredPart(documentText)));
}

std::string tagIn(const std::string& documentText) {
    const std::size_t hashEnd = documentText.find(link::kHashEnd);
    if (hashEnd == std::string::npos) return {};
    const std::size_t open = documentText.find(kOpen);
    if (open == std::string::npos || open > hashEnd) return {};
    const std::size_t start = open + std::string(kOpen).size();
    const std::size_t close = documentText.find(kClose, start);
    if (close == std::string::npos || close > hashEnd) return {};
    return trim(documentText.substr(start, close - start));
}

bool writeTag(std::string& documentText) {
    const std::size_t hashEnd = documentText.find(link::kHashEnd);
    if (hashEnd == std::string::npos) return false;
    const std::string tag = digestOf(documentText);
    const std::size_t open = documentText.find(kOpen);
    if (open != std::string::npos && open < hashEnd) {
        const std::size_t start = open + std::string(kOpen).size();
        const std::size_t close = documentText.find(kClose, start);
        if (close == std::string::npos || close > hashEnd) return false;
        documentText.replace(start, close - start, tag);
        return true;
    }
    const std::size_t empty = documentText.find(kEmpty);
    if (empty != std::string::npos && empty < hashEnd) {
        documentText.replace(empty, std::string(kEmpty).size(), kOpen + tag + kClose);
        return true;
    }
    return false;
}

}  // namespace mivra::catalogue
