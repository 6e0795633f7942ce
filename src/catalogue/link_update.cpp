#include "catalogue/link_update.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

namespace mivra::link {

namespace {

constexpr unsigned kCompactFormat = pugi::format_raw | pugi::format_no_declaration;

std::vector<std::string> splitDots(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

// A version part as a number: blanks around it are ignored, an empty part is 0, anything
// that is not a whole decimal number is NaN.
double partValue(const std::string& part) {
    const auto first = part.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return 0;
    const auto last = part.find_last_not_of(" \t\r\n");
    const std::string_view v(part.data() + first, last - first + 1);
    double out = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || end != v.data() + v.size()) return std::numeric_limits<double>::quiet_NaN();
    return out;
}

// Walks the tree without recursion: the queries that later run over the document recurse
// once a level.
bool elementNestingWithin(const pugi::xml_document& doc, int maxDepth) {
    int depth = 0;
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_element && n.first_child()) {
            if (++depth > maxDepth - 1 && n.find_child([](pugi::xml_node c) { return c.type() == pugi::node_element; }))
                return false;
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            if (n == doc) return true;
            --depth;
        }
        if (n) n = n.next_sibling();
    }
    return true;
}

}  // namespace

bool parseCatalogue(const std::string& text, pugi::xml_document& doc) {
    doc.reset();
    const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r || !doc.document_element() || !elementNestingWithin(doc, kMaxElementNesting)) {
        doc.reset();
        return false;
    }
    return true;
}

std::string compactXml(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", kCompactFormat, pugi::encoding_utf8);
    return out.str();
}

std::string coveredText(const std::string& documentText) {
    const std::size_t first = documentText.find(kHashEnd);
    if (first == std::string::npos) return {};
    const std::size_t start = first + kHashEnd.size();
    const std::size_t second = documentText.find(kHashEnd, start);
    return documentText.substr(start, second == std::string::npos ? std::string::npos : second - start);
}

std::string versionOf(const pugi::xml_document& doc) {
    return doc.document_element().child("version").child("nr").text().as_string();
}

std::string tagOf(const pugi::xml_document& doc) {
    return doc.document_element().child("hash").child("tag").text().as_string();
}

std::string maskOf(const pugi::xml_document& doc) { return doc.document_element().child("mask").text().as_string(); }

void setMask(pugi::xml_document& doc, const std::string& mask) {
    pugi::xml_node root = doc.document_element();
    pugi::xml_node node = root.child("mask");
    if (!node) node = root.prepend_child("mask");
    node.text().set(mask.c_str());
}

void setTag(pugi::xml_document& doc, const std::string& tag) {
    pugi::xml_node root = doc.document_element();
    pugi::xml_node hash = root.child("hash");
    if (!hash) hash = root.append_child("hash");
    pugi::xml_node node = hash.child("tag");
    if (!node) node = hash.append_child("tag");
    node.text().set(tag.c_str());
}

bool receivedIsNewer(const std::string& received, const std::string& installed) {
    const auto r = splitDots(received);
    const auto i = splitDots(installed);
    for (std::size_t k = 0; k < r.size(); ++k) {
        if (k >= i.size()) return true;
        const double rv = partValue(r[k]);
        const double iv = partValue(i[k]);
        if (std::isnan(rv) || std::isnan(iv)) return true;
        if (iv < rv) return true;
        if (iv > rv) return false;
    }
    return false;
}

bool receivedIsGreater(const std::string& received, const std::string& installed) {
    const auto r = splitDots(received);
    const auto i = splitDots(installed);
    for (std::size_t k = 0; k < r.size() && k < i.size(); ++k) {
        const double rv = partValue(r[k]);
        const double iv = partValue(i[k]);
        if (!std::isnan(rv) && !std::isnan(iv) && rv > iv) return true;
    }
    return false;
}

std::size_t charCount(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace mivra::link
