/*
 * Two recursive walks read a display tree in child order, a parent before its descendants, and
 * neither reports the root itself. One flattens containers into a list of mixed entries, which
 * also serves as its record of names already seen; the other gathers objects by name. The text
 * form is built from the flat list alone, without another walk.
 */
#include "core/display_list.h"

#include <algorithm>

namespace mivra {

namespace {

// Looks at every string entry, so a container is also left out when its name was recorded earlier
// as some first child's name.
bool named(const std::vector<DisplayList::Entry>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const DisplayList::Entry& e) {
        const auto* text = std::get_if<std::string>(&e);
        return text && *text == name;
    });
}

void walk(const Container& container, std::vector<DisplayList::Entry>& list) {
    for (const auto& child : container.children()) {
        const auto* sub = dynamic_cast<const Container*>(child.get());
        if (!sub) continue;
        // More than one child also guarantees that front() below has an element.
        if (sub->numChildren() > 1 && !named(list, sub->name())) {
            const auto& first = sub->children().front();
            list.emplace_back(sub->name());
            list.emplace_back(child);
            list.emplace_back(sub->visible());
            list.emplace_back(first->name());
            list.emplace_back(first);
            list.emplace_back(first->visible());
            list.emplace_back(sub->numChildren());
            list.emplace_back(std::string("\n"));
        }
        // Runs for skipped containers too, so their descendants can still be listed.
        walk(*sub, list);
    }
}

void collect(const Container& container, const std::string& name, std::vector<DisplayObjectPtr>& found) {
    for (const auto& child : container.children()) {
        // A match doesn't stop the descent, and duplicates are kept.
        if (child->name() == name) found.push_back(child);
        if (const auto* sub = dynamic_cast<const Container*>(child.get())) collect(*sub, name, found);
    }
}

}  // namespace

std::vector<DisplayList::Entry> DisplayList::getDisplayList(const Container& root) {
    std::vector<Entry> list;
    walk(root, list);
    return list;
}

std::vector<DisplayObjectPtr> DisplayList::filterDisplayList(const Container& root, const std::string& name) {
    std::vector<DisplayObjectPtr> found;
    collect(root, name, found);
    return found;
}

// A visible "menu" with 3 children, the first a hidden "bg", gives "menu, [object menu], true, bg,
// [object bg], false, 3" and a line break.
std::string DisplayList::toText(const std::vector<Entry>& list) {
    std::string out;
    bool lineStart = true;
    for (const auto& e : list) {
        if (const auto* text = std::get_if<std::string>(&e); text && *text == "\n") {
            out += "\n";
            lineStart = true;
            continue;
        }
        if (!lineStart) out += ", ";
        lineStart = false;
        if (const auto* text = std::get_if<std::string>(&e)) out += *text;
        else if (const auto* obj = std::get_if<DisplayObjectPtr>(&e)) out += "[object " + (*obj)->name() + "]";
        else if (const auto* flag = std::get_if<bool>(&e)) out += *flag ? "true" : "false";
        else out += std::to_string(std::get<int>(e));
    }
    return out;
}

}  // namespace mivra
