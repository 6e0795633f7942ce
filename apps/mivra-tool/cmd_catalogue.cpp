// mivra-tool catalogue check FILE | catalogue tag FILE
//
// check: the integrity tag's verdict and what the catalogue holds; exit 1 when the tag is
// missing or wrong, or the file is no catalogue.
// tag: writes the right tag into the file (for whoever edits a catalogue); only the content
// of the <tag> element changes.

#include <iostream>
#include <set>

#include <pugixml.hpp>

#include "catalogue/catalogue_tag.h"
#include "catalogue/link_update.h"
#include "command.h"
#include "runtime/storage.h"

namespace mivra::tool {
namespace {

// The tag and the document are judged separately: a missing or wrong tag is noted in ok and the
// contents are still listed, but a text that is no catalogue ends the run at once. Exit code 0
// needs both to be right.
int check(const std::string& path) {
    const auto text = files::read(path);
    if (!text) {
        std::cerr << "cannot read " << path << "\n";
        return kCheckFailed;
    }
    std::cout << "file: " << path << "\n";
    const std::string found = catalogue::tagIn(*text);
    const std::string right = catalogue::digestOf(*text);
    bool ok = true;
    // A text without kHashEnd counts as untagged even if tagIn returns something, just as an empty
    // tag does.
    if (text->find(link::kHashEnd) == std::string::npos || found.empty()) {
        std::cout << "tag: missing\n";
        ok = false;
    } else if (found != right) {
        std::cout << "tag: wrong (found " << found << ", right " << right << ")\n";
        ok = false;
    } else {
        std::cout << "tag: right " << found << "\n";
    }

    pugi::xml_document doc;
    if (!link::parseCatalogue(*text, doc) || std::string(doc.document_element().name()) != "programme") {
        std::cout << "document: not a catalogue\n";
        return kCheckFailed;
    }
    const pugi::xml_node root = doc.document_element();
    // A missing parent is a null node in pugixml, which has no children, so count gives 0.
    // child_value on a missing element likewise gives an empty text, so an incomplete catalogue is
    // still listed.
    auto count = [](pugi::xml_node parent, const char* name) {
        return std::distance(parent.children(name).begin(), parent.children(name).end());
    };
    std::cout << "version: " << root.child("version").child_value("nr") << "\n";
    std::cout << "kind: " << root.child("version").child_value("art") << "\n";
    std::cout << "programmes: " << count(root, "programm") << "\n";
    long shown = 0;
    for (pugi::xml_node s : root.child("seiten").children("seite")) shown += std::string(s.child_value("visible")) == "true";
    std::cout << "pages: " << count(root.child("seiten"), "seite") << " (" << shown << " shown)\n";
    std::cout << "buttons: " << count(root, "button") << "\n";
    std::string languages;
    long languageCount = 0;
    // Languages are taken from the first knotenSprache element alone. Blank text and comments are
    // no elements and KEY is not counted, so the children KEY, DE and EN give "2 (DE EN)".
    for (pugi::xml_node c = root.child("knotenSprache").first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || std::string(c.name()) == "KEY") continue;
        languages += std::string(languageCount ? " " : "") + c.name();
        ++languageCount;
    }
    std::cout << "languages: " << languageCount << (languages.empty() ? "" : " (" + languages + ")") << "\n";
    // The set holds pairs of art and KEY, so a repeated pair counts once, while the same KEY under
    // two art values counts twice.
    std::set<std::pair<std::string, std::string>> keys;
    for (pugi::xml_node k : root.children("knotenSprache")) keys.emplace(k.attribute("art").value(), k.child_value("KEY"));
    std::cout << "text keys: " << keys.size() << "\n";
    return ok ? kOk : kCheckFailed;
}

// Works on the text in memory and writes the file only when the tag really changes, so a right tag
// leaves the file as it is.
int tag(const std::string& path) {
    auto text = files::read(path);
    if (!text) {
        std::cerr << "cannot read " << path << "\n";
        return kCheckFailed;
    }
    // Has to be read before writeTag changes the text in place, or the comparison below would find
    // no difference.
    const std::string before = catalogue::tagIn(*text);
    if (!catalogue::writeTag(*text)) {
        std::cerr << "no <tag> element before the first </hash> in " << path << "\n";
        return kCheckFailed;
    }
    const std::string after = catalogue::tagIn(*text);
    if (before == after) {
        std::cout << "tag: " << after << " (unchanged)\n";
        return kOk;
    }
    std::string error;
    if (!files::writeAtomically(path, *text, &error)) {
        std::cerr << "cannot write " << path << ": " << error << "\n";
        return kCheckFailed;
    }
    std::cout << "tag: " << after << " (written)\n";
    return kOk;
}

const Registrar registrar{Command{
    "catalogue", "check a catalogue's integrity tag and contents, or write its right tag",
    "mivra-tool catalogue check FILE | mivra-tool catalogue tag FILE",
    [](const std::vector<std::string>& args) {
        // args holds what follows "catalogue", so both forms have exactly two entries.
        if (args.size() != 2) return kUsage;
        if (args[0] == "check") return check(args[1]);
        if (args[0] == "tag") return tag(args[1]);
        return kUsage;
    }}};

}  // namespace
}  // namespace mivra::tool
