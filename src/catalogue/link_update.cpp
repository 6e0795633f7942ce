#include "catalogue/link_update.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <sstream>
#include <vector>

#include "catalogue/catalogue_tag.h"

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

// Visits every element below `top` in document order. The visit may add a text child to an
// element without children or take its only one away.
template <class Visit>
void forEachElement(pugi::xml_node top, Visit visit) {
    pugi::xml_node n = top.first_child();
    while (n) {
        if (n.type() == pugi::node_element) visit(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != top && !n.next_sibling()) n = n.parent();
        if (n == top) break;
        n = n.next_sibling();
    }
}

// Whether no element lies deeper than maxDepth, the root counted. Counts at most maxDepth
// ancestors of each element, without recursion: the queries that later run over the document
// recurse once a level.
bool elementNestingWithin(const pugi::xml_document& doc, int maxDepth) {
    bool within = true;
    forEachElement(doc, [&within, maxDepth](pugi::xml_node e) {
        int depth = 0;
        for (pugi::xml_node n = e; n && n.type() == pugi::node_element && within; n = n.parent())
            if (++depth > maxDepth) within = false;
    });
    return within;
}

// Whether the start tag whose name begins at `at` ends in "/>"; quoted attribute values may
// hold either character.
bool endsSelfClosed(std::string_view text, std::size_t at) {
    char quote = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return text[i - 1] == '/';
        }
    }
    return true;
}

// Without content: no children, or one empty text (the long form, see parseCatalogue).
bool isEmptyElement(pugi::xml_node e) {
    const pugi::xml_node c = e.first_child();
    return !c || (c == e.last_child() && c.type() == pugi::node_pcdata && *c.value() == '\0');
}

}  // namespace

bool parseCatalogue(const std::string& text, pugi::xml_document& doc) {
    doc.reset();
    const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r || !doc.document_element() || !elementNestingWithin(doc, kMaxElementNesting)) {
        doc.reset();
        return false;
    }
    // The parser makes "<x></x>" and "<x/>" alike: an element without children. The long
    // form gets an empty text child, which the writer puts out as "<x></x>" again.
    forEachElement(doc, [&text](pugi::xml_node e) {
        if (e.first_child()) return;
        const std::ptrdiff_t at = e.offset_debug();  // where its name stands in `text`
        if (at >= 0 && !endsSelfClosed(text, static_cast<std::size_t>(at))) e.append_child(pugi::node_pcdata);
    });
    return true;
}

std::string compactXml(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", kCompactFormat, pugi::encoding_utf8);
    return out.str();
}

void setEmptyForm(pugi::xml_document& doc, EmptyForm form) {
    forEachElement(doc, [form](pugi::xml_node e) {
        if (!isEmptyElement(e)) return;
        if (form == EmptyForm::Long && !e.first_child()) e.append_child(pugi::node_pcdata);
        if (form == EmptyForm::Short && e.first_child()) e.remove_child(e.first_child());
    });
}

std::string coveredText(const std::string& documentText) { return std::string(catalogue::coveredPart(documentText)); }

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
    if (mask == node.text().get()) return;  // an empty mask keeps its form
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
