#include "runtime/display/fonts.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "runtime/storage.h"

namespace mivra {

namespace {

// The largest pixel size a font is made at.
constexpr double kMaxPixelSize = 4000;

using Table = std::vector<std::pair<std::string, FontFace>>;
using Json = nlohmann::ordered_json;

// Scripts beyond Latin and Cyrillic come from the families after the first, so a
// Latin font still shows a Hebrew or Thai word the catalogue gives it.
const QStringList kLatin{"Noto Sans", "DejaVu Sans", "Noto Sans Hebrew", "Noto Sans Thai", "Noto Sans CJK SC",
                         "Noto Sans CJK KR"};

// The same table as the shipped assets/fonts.json, for an app directory without one.
const Table& builtIn() {
    static const Table t{
        {"Avenir_Next", {kLatin, QFont::Normal}},
        {"Avenir_Next_Medium", {kLatin, QFont::Medium}},
        {"AvenirHeavy", {kLatin, QFont::Black}},
        // Chinese (traditional and simplified) and Japanese.
        // The language fonts come in regular and bold: a medium or heavy title takes the bold.
        {"myZH", {{"Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans CJK JP", "Noto Sans"}, QFont::Normal, QFont::Bold}},
        {"myKO", {{"Noto Sans CJK KR", "Noto Sans"}, QFont::Normal, QFont::Bold}},
        // Thai and Hebrew, with Latin for the digits and names between them.
        {"myTH", {{"Noto Sans", "Noto Sans Thai", "Noto Sans Hebrew", "Loma", "DejaVu Sans"}, QFont::Normal, QFont::Bold}},
        {"Microsoft YaHei UI Regular", {{"Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans"}, QFont::Normal, QFont::Bold}},
    };
    return t;
}

// Reads {"name": {"families": [...], "weight": 100..900}, ...}; nullopt when the file
// is missing, broken or names no font.
std::optional<Table> readTable(const std::string& path) {
    const auto text = files::read(path);
    if (!text) return std::nullopt;
    const Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || doc.empty()) {
        qWarning("fonts: %s is not a font table; using the built-in one", path.c_str());
        return std::nullopt;
    }
    Table t;
    for (const auto& [name, entry] : doc.items()) {
        FontFace face;
        if (!entry.is_object() || !entry.contains("families") || !entry["families"].is_array()) {
            qWarning("fonts: %s: entry \"%s\" has no family list; using the built-in table", path.c_str(), name.c_str());
            return std::nullopt;
        }
        for (const auto& f : entry["families"])
            if (f.is_string()) face.families << QString::fromStdString(f.get<std::string>());
        if (face.families.isEmpty()) {
            qWarning("fonts: %s: entry \"%s\" names no family; using the built-in table", path.c_str(), name.c_str());
            return std::nullopt;
        }
        const int weight = entry.contains("weight") && entry["weight"].is_number_integer() ? entry["weight"].get<int>() : 400;
        face.weight = std::clamp(weight, 100, 900);
        if (entry.contains("heavier") && entry["heavier"].is_number_integer())
            face.heavier = std::clamp(entry["heavier"].get<int>(), 100, 900);
        t.emplace_back(name, std::move(face));
    }
    return t;
}

// The table of the current app directory, read once per directory.
const Table& table() {
    static std::string loadedFor;
    static Table current;
    static bool loaded = false;
    const std::string path = Paths::inApp("fonts.json");
    if (!loaded || path != loadedFor) {
        loadedFor = path;
        loaded = true;
        auto t = readTable(path);
        current = t ? std::move(*t) : builtIn();
    }
    return current;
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
    const Table& t = table();
    for (const auto& [n, f] : t)
        if (n == name) return f;
    for (const auto& [n, f] : t)
        if (n == "Avenir_Next") return f;
    return t.front().second;
}

QFont font(const std::string& name, double pixelSize, bool bold, bool italic, int askedWeight) {
    const FontFace f = face(name);
    QFont q;
    q.setFamilies(f.families);
    // A size from outside (an HTML font tag of the catalogue) may be anything: it is held to what
    // a screen can show, and one that is not a number is the least.
    const double size = std::isfinite(pixelSize) ? std::clamp(pixelSize, 1.0, kMaxPixelSize) : 1.0;
    q.setPixelSize(static_cast<int>(size + 0.5));
    int weight = f.weight;
    if (askedWeight > f.weight) weight = f.heavier > 0 ? f.heavier : std::clamp(askedWeight, 100, 900);
    q.setWeight(bold ? QFont::Weight(std::max<int>(weight, QFont::Bold)) : QFont::Weight(weight));
    q.setItalic(italic);
    q.setStyleStrategy(QFont::PreferAntialias);
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

}  // namespace Fonts
}  // namespace mivra
