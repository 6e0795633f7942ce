#include "runtime/display/fonts.h"

#include <algorithm>
#include <utility>

namespace mivra {

namespace {
// Scripts beyond Latin and Cyrillic come from the families after the first, so a
// Latin font still shows a Hebrew or Thai word the catalogue gives it.
const QStringList kLatin{"Noto Sans", "DejaVu Sans", "Noto Sans Hebrew", "Noto Sans Thai", "Noto Sans CJK SC",
                         "Noto Sans CJK KR"};

const std::vector<std::pair<std::string, FontFace>>& table() {
    static const std::vector<std::pair<std::string, FontFace>> t{
        {"Avenir_Next", {kLatin, QFont::Normal}},
        {"Avenir_Next_Medium", {kLatin, QFont::Medium}},
        {"AvenirHeavy", {kLatin, QFont::Black}},
        // Chinese (traditional and simplified) and Japanese.
        {"myZH", {{"Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans CJK JP", "Noto Sans"}, QFont::Normal}},
        {"myKO", {{"Noto Sans CJK KR", "Noto Sans"}, QFont::Normal}},
        // Thai and Hebrew, with Latin for the digits and names between them.
        {"myTH", {{"Noto Sans", "Noto Sans Thai", "Noto Sans Hebrew", "Loma", "DejaVu Sans"}, QFont::Normal}},
        {"Microsoft YaHei UI Regular", {{"Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans"}, QFont::Normal}},
    };
    return t;
}
}  // namespace

namespace Fonts {

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& [name, face] : table()) out.push_back(name);
    return out;
}

bool known(const std::string& name) {
    for (const auto& entry : table())
        if (entry.first == name) return true;
    return false;
}

FontFace face(const std::string& name) {
    for (const auto& [n, f] : table())
        if (n == name) return f;
    return table().front().second;
}

QFont font(const std::string& name, double pixelSize, bool bold, bool italic) {
    const FontFace f = face(name);
    QFont q;
    q.setFamilies(f.families);
    q.setPixelSize(std::max(1, static_cast<int>(pixelSize + 0.5)));
    q.setWeight(bold ? QFont::Weight(std::max<int>(f.weight, QFont::Bold)) : QFont::Weight(f.weight));
    q.setItalic(italic);
    q.setStyleStrategy(QFont::PreferAntialias);
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

}  // namespace Fonts
}  // namespace mivra
