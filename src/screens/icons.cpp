/*
 * Maps programme icon names to a small set of glyphs and draws these as white vector shapes. One
 * table feeds everything: the list of names, the test for a known name, the factories given to the
 * SymbolRegistry and the lookup in getIcon. getIcon turns a file name into a symbol name, falls
 * back to the default icon when the table lacks it, and adds the drawn icon as a child. It builds
 * the icon directly, so it does not depend on registerIconSymbols having run.
 */
#include "screens/icons.h"

#include <cmath>
#include <map>
#include <utility>

#include "core/user_trace.h"
#include "runtime/display/art.h"
#include "runtime/display/graphics.h"
#include "runtime/display/symbols.h"

namespace mivra {

namespace {
using Glyph = ProgrammeIcon::Glyph;

// Built on first use, so it is ready even for callers that run during static initialisation.
// Several names may share a glyph, but a name should appear once: isIconSymbol stops at the first
// match, while getIcon keeps the last. The default icon must stay in the table, since getIcon
// looks it up here too.
const std::vector<std::pair<std::string, Glyph>>& table() {
    static const std::vector<std::pair<std::string, Glyph>> t = {
        {"schlaf_sym", Glyph::Moon},          {"schlaf_klassisch_sym", Glyph::Moon},
        {"abendruhe_sym", Glyph::Moon},       {"tiefenruhe_sym", Glyph::Moon},
        {"harmonie_sym", Glyph::Wave},        {"entspannung_sym", Glyph::Wave},
        {"atmung_sym", Glyph::Wave},          {"regeneration_sym", Glyph::Leaf},
        {"morgenstart_sym", Glyph::Sun},      {"energie_sym", Glyph::Sun},
        {"motivation_sym", Glyph::Sun},       {"fokus_sym", Glyph::Dot},
        {"vital_seq_sym", Glyph::Sun},        {"kreislauf_sym", Glyph::Heart},
        {"russian_sym", Glyph::Bolt},         {"dc_ausgleich_sym", Glyph::Bolt},
        {"muskellockerung_sym", Glyph::Leaf}, {"knie_sym", Glyph::Joint},
        {"nacken_sym", Glyph::Neck},          {"ruecken_sym", Glyph::Spine},
        {"schulter_sym", Glyph::Shoulder},    {"ruecken_duo_sym", Glyph::Spine},
        {"ruecken_duo_b_sym", Glyph::Spine},  {"schulter_duo_sym", Glyph::Shoulder},
        {"schulter_duo_b_sym", Glyph::Shoulder}, {"beine_duo_sym", Glyph::Legs},
        {"beine_duo_b_sym", Glyph::Legs},     {"therapie_1_sym", Glyph::Plus},
        {"therapie_2_sym", Glyph::Plus},      {icons::kDefaultIcon, Glyph::Dot},
    };
    return t;
}

void drawGlyph(Graphics& g, Glyph glyph) {
    // All shapes are given as offsets from this centre, with y growing downwards, so a change of
    // kSize moves them but does not scale them.
    constexpr double c = ProgrammeIcon::kSize / 2;
    constexpr std::uint32_t white = 0xFFFFFF;
    constexpr double stroke = 5;  // the glyph is drawn at the button's scale of 150 units
    g.lineStyle(stroke, white, 1);
    // There is no default case: a new Glyph value without its own case would draw nothing.
    switch (glyph) {
    case Glyph::Moon:
        g.moveTo(c + 6, c - 26);
        g.curveTo(c - 30, c - 22, c - 22, c + 12);
        g.curveTo(c - 8, c + 32, c + 22, c + 18);
        // Ends on the starting point, which closes the crescent; its inner edge is this last
        // curve.
        g.curveTo(c - 6, c + 10, c + 6, c - 26);
        break;
    case Glyph::Wave:
        for (int row = 0; row < 2; ++row) {
            const double y = c - 8 + row * 18;
            g.moveTo(c - 30, y);
            // A quadratic curve reaches half the offset of its control point, so 12 units here
            // give a wave 6 units high.
            g.curveTo(c - 20, y - 12, c - 10, y);
            g.curveTo(c, y + 12, c + 10, y);
            g.curveTo(c + 20, y - 12, c + 30, y);
        }
        break;
    case Glyph::Sun:
        g.drawCircle(c, c, 12);
        for (int k = 0; k < 8; ++k) {
            // Eight rays 45 degrees apart, each from radius 20 to 30, clear of the disc of radius
            // 12. For k = 2 the ray points straight down.
            const double a = k * M_PI / 4;
            g.moveTo(c + std::cos(a) * 20, c + std::sin(a) * 20);
            g.lineTo(c + std::cos(a) * 30, c + std::sin(a) * 30);
        }
        break;
    case Glyph::Joint:
        g.moveTo(c - 24, c - 28);
        // Both bones stop about 5.7 units from the centre, inside the joint's circle of radius 7,
        // so they meet its outline.
        g.lineTo(c - 4, c - 4);
        g.moveTo(c + 4, c + 4);
        g.lineTo(c + 24, c + 28);
        g.drawCircle(c, c, 7);
        break;
    case Glyph::Heart:
        g.moveTo(c, c + 26);
        g.curveTo(c - 34, c - 2, c - 18, c - 20);
        g.curveTo(c - 6, c - 28, c, c - 12);
        g.curveTo(c + 6, c - 28, c + 18, c - 20);
        g.curveTo(c + 34, c - 2, c, c + 26);
        break;
    case Glyph::Bolt:
        g.moveTo(c + 8, c - 30);
        g.lineTo(c - 14, c + 4);
        g.lineTo(c + 4, c + 4);
        g.lineTo(c - 8, c + 30);
        g.lineTo(c + 14, c - 4);
        g.lineTo(c - 4, c - 4);
        g.lineTo(c + 8, c - 30);
        break;
    case Glyph::Plus:
        g.moveTo(c - 24, c);
        g.lineTo(c + 24, c);
        g.moveTo(c, c - 24);
        g.lineTo(c, c + 24);
        break;
    case Glyph::Leaf:
        g.moveTo(c - 24, c + 24);
        g.curveTo(c - 24, c - 24, c + 24, c - 24);
        g.curveTo(c + 24, c + 24, c - 24, c + 24);
        // Starts again at the stem for the vein, which runs up the diagonal and stops short of the
        // tip.
        g.moveTo(c - 24, c + 24);
        g.lineTo(c + 8, c - 8);
        break;
    case Glyph::Spine:
        // four vertebrae stacked with a gap between them, widening downwards
        for (int k = 0; k < 4; ++k) {
            // Widths 18, 22, 26 and 30, each centred on c. Steps of 17 with a height of 11 leave 6
            // units between the outlines, little more than the stroke of 5, so a thicker stroke
            // would close the gaps.
            const double w = 18 + 4 * k;
            g.drawRoundRect(c - w / 2, c - 32 + k * 17, w, 11, 8);
        }
        break;
    case Glyph::Neck:
        // a head over the neck and the line of the shoulders
        g.drawCircle(c, c - 16, 13);
        g.moveTo(c - 8, c - 2);
        g.curveTo(c - 8, c + 14, c - 30, c + 24);
        g.moveTo(c + 8, c - 2);
        g.curveTo(c + 8, c + 14, c + 30, c + 24);
        break;
    case Glyph::Shoulder:
        // the curve of a shoulder down into the arm, with its joint
        g.moveTo(c - 30, c - 14);
        g.curveTo(c + 10, c - 26, c + 18, c + 4);
        g.lineTo(c + 22, c + 30);
        g.drawCircle(c + 14, c - 10, 7);
        break;
    case Glyph::Legs:
        // two legs standing, the feet turned out
        g.moveTo(c - 10, c - 30);
        g.lineTo(c - 12, c + 26);
        g.lineTo(c - 22, c + 28);
        g.moveTo(c + 10, c - 30);
        g.lineTo(c + 12, c + 26);
        g.lineTo(c + 22, c + 28);
        break;
    case Glyph::Dot:
        g.drawCircle(c, c, 22);
        // The stroke is switched off before the inner disc, which would otherwise grow by half the
        // stroke width.
        g.lineStyle();
        g.beginFill(white, 1);
        g.drawCircle(c, c, 8);
        g.endFill();
        break;
    }
    g.lineStyle();
}
}  // namespace

ProgrammeIcon::ProgrammeIcon(Glyph glyph) : glyph_(glyph) {
    drawGlyph(graphics(), glyph);
    // The icon takes no touches itself, so it does not get in the way of the control it lies on.
    setMouseEnabled(false);
}

namespace icons {

const std::vector<std::string>& names() {
    // Filled once, in table order; the returned reference stays valid for the rest of the run.
    static const std::vector<std::string> n = [] {
        std::vector<std::string> v;
        for (const auto& [name, glyph] : table()) v.push_back(name);
        return v;
    }();
    return n;
}

bool isIconSymbol(const std::string& className) {
    for (const auto& [name, glyph] : table())
        if (name == className) return true;
    return false;
}

std::string classNameFor(const std::string& fileName) {
    std::string s = fileName;
    // Only the first "_mc" is replaced, wherever it stands: "knie_mc" becomes "knie_sym". A name
    // without it passes unchanged, so "knie_sym" is accepted as well.
    const auto at = s.find("_mc");
    if (at != std::string::npos) s.replace(at, 3, "_sym");
    return s;
}

void registerIconSymbols() {
    auto& reg = SymbolRegistry::instance();
    for (const auto& [name, glyph] : table()) {
        // A plain copy for the lambda, as a structured binding cannot be captured before C++20. It
        // is captured by value because the factory may run long after this loop.
        const Glyph gl = glyph;
        reg.add(name, [gl] { return std::make_shared<ProgrammeIcon>(gl); });
    }
}

}  // namespace icons

bool iconLoad_sym::getIcon(const std::string& fileName) {
    std::string cls = icons::classNameFor(fileName);
    // Set on each call, so it speaks of the latest one. Asking for the default icon by its own
    // name does not count as a fallback.
    usedDefault_ = !icons::isIconSymbol(cls);
    if (usedDefault_) {
        UserTrace::getInstance().print("55.1 screens_package iconLoad_sym.getIcon",
                                       Value("no icon symbol " + cls + ", default icon"));
        cls = icons::kDefaultIcon;
    }
    Glyph glyph = Glyph::Dot;
    for (const auto& [name, g] : table())
        if (name == cls) glyph = g;
    addChild(std::make_shared<ProgrammeIcon>(glyph));
    iconClass_ = cls;
    // The answer is true even when the default icon was taken; usedDefault_ tells the two cases
    // apart.
    return true;
}

}  // namespace mivra
