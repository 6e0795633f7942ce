#pragma once
// Font names of the app and the installed fonts that stand behind them.
//
// The app names its fonts as the design does ("Avenir_Next", "Avenir_Next_Medium",
// "AvenirHeavy", "myZH", "myKO", "myTH", "Microsoft YaHei UI Regular"); each name maps
// to a list of installed families (free Debian fonts) tried in order, so that Latin,
// Cyrillic, CJK, Hangul, Thai and Hebrew all show. The table is "fonts.json" of the
// app directory (shipped as assets/fonts.json: {"name": {"families": [...],
// "weight": 100..900, "heavier": 100..900 (optional)}}), read once per app directory; without one, or with a broken
// one, the same table built in here serves. The families come with
// scripts/install-deps.sh (Noto, Noto CJK, DejaVu, thai-tlwg). Unknown names fall
// back to the "Avenir_Next" entry.

#include <QFont>
#include <QStringList>
#include <string>
#include <vector>

namespace mivra {

struct FontFace {
    QStringList families;  // tried in order
    int weight = QFont::Normal;  // 100 .. 900, as QFont::Weight
    // The weight taken when a field asks for a heavier face than this one (a title made in
    // a Latin medium or heavy face and shown in a language font): the families' own heavier
    // weight, since a weight they lack falls to the nearest one (0: the asked weight).
    int heavier = 0;
};

namespace Fonts {
// The names the app knows, in the table's order.
std::vector<std::string> names();
bool known(const std::string& name);
FontFace face(const std::string& name);
// A QFont for a font name at a pixel size; bold raises the weight, and so does an asked
// weight above the face's own (see FontFace::heavier).
QFont font(const std::string& name, double pixelSize, bool bold = false, bool italic = false, int askedWeight = 0);
}  // namespace Fonts

}  // namespace mivra
