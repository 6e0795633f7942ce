#pragma once
// A dump of the display tree, for debugging.
//
// getDisplayList walks the tree below a container depth first and gives one flat list:
// for every container with more than one child whose name is not in the list yet, eight
// entries: the container's name, the container, its visibility, its first child's name,
// that child, the child's visibility, the container's child count and the text "\n".
// It descends into every child that is itself a container. filterDisplayList gives,
// in the same order, every object below a container that has a given name.

#include <string>
#include <variant>
#include <vector>

#include "runtime/display/display_object.h"

namespace mivra {

class DisplayList {
public:
    // One entry of the flat list: a name or "\n", an object, a visibility, a child count.
    using Entry = std::variant<std::string, DisplayObjectPtr, bool, int>;
    static constexpr int kEntriesPerContainer = 8;

    static std::vector<Entry> getDisplayList(const Container& root);
    static std::vector<DisplayObjectPtr> filterDisplayList(const Container& root, const std::string& name);

    // The list as text: entries joined by ", ", objects as "[object <name>]", the "\n"
    // entries ending the lines.
    static std::string toText(const std::vector<Entry>& list);
};

}  // namespace mivra
