#pragma once
// A page list as the catalogue hands it to the menu, and a catcher of the menu's row events.

#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/app_events.h"
#include "runtime/event.h"

namespace mivra::test {

// <seiten><totalGalleryItems>total</totalGalleryItems><seite>...</seite> x pages</seiten>;
// page i has the strip colour 0x1000i0 and the label key "Seite i".
inline pugi::xml_node pageList(pugi::xml_document& doc, int total, int pages = -1) {
    if (pages < 0) pages = total;
    auto root = doc.append_child("seiten");
    root.append_child("totalGalleryItems").text().set(std::to_string(total).c_str());
    for (int i = 0; i < pages; ++i) {
        auto s = root.append_child("seite");
        s.append_child("nr").text().set(std::to_string(i + 1).c_str());
        s.append_child("backColor").text().set(("0x1000" + std::to_string(i % 10) + "0").c_str());
        s.append_child("alias").text().set(("Seite " + std::to_string(i)).c_str());
    }
    return root;
}

// Every myDataEvent that reaches `where`, as (befehl, data).
struct RowEvents {
    explicit RowEvents(EventDispatcher& where) {
        where.addEventListener(myDataEvent::TYPE, this, [this](Event& e) {
            const auto& d = static_cast<const myDataEvent&>(e);
            seen.emplace_back(d.befehl, d.data);
        });
    }
    std::vector<std::pair<std::string, std::string>> seen;
};

}  // namespace mivra::test
