/*
 * Builds a row of six paging buttons and decides which of them show for a given page. The
 * constructor creates each button with its glyph, name and place, and a click goes out on `signal`
 * with that name. The bar does not change its own page: setnavyIndicator has to be called with the
 * new page and count. The count it keeps also decides whether setVisibility may show the bar.
 */
#include "screens/navy_sym.h"

#include "runtime/display/art.h"
#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "screens/screen_parts.h"

namespace mivra {

namespace {
constexpr double kGap = 8;

// One chevron, or two side by side, with or without a bar at the far end.
void drawGlyph(Graphics& g, navyButton_sym::Glyph glyph, double c) {
    using G = navyButton_sym::Glyph;
    const bool back = glyph == G::First || glyph == G::TwoBack || glyph == G::Back;
    const art::Direction dir = back ? art::Direction::Left : art::Direction::Right;
    const bool two = glyph == G::TwoBack || glyph == G::TwoOn || glyph == G::First || glyph == G::Last;
    const bool bar = glyph == G::First || glyph == G::Last;
    const std::uint32_t col = art::kPrimary;
    if (!two) {
        art::chevron(g, c, c, 16, dir, col);
        return;
    }
    // The pair moves 2 away from the bar to make room. For First with c at 32 the chevrons stand
    // at 28 and 40 and the bar at 19; for Last they stand at 24 and 36 with the bar at 45.
    const double shift = bar ? 2 : 0;
    const double sign = back ? 1 : -1;  // away from the bar
    art::chevron(g, c - 6 + sign * shift, c, 14, dir, col);
    art::chevron(g, c + 6 + sign * shift, c, 14, dir, col);
    if (bar) {
        const double bx = back ? c - 13 : c + 13;
        art::iconLine(g, bx, c - 8, bx, c + 8, col);
    }
}
}  // namespace

navyButton_sym::navyButton_sym(Glyph glyph) : glyph_(glyph) {
    auto& g = graphics();
    screens::roundIconButton(g, kSize, 6);
    drawGlyph(g, glyph, kSize / 2);
}

navy_sym::navy_sym() {
    using G = navyButton_sym::Glyph;
    // Same order as `kButtons` and as the columns in setnavyIndicator; all three are matched by
    // position, so they have to change together.
    constexpr G glyphs[] = {G::First, G::TwoBack, G::Back, G::On, G::TwoOn, G::Last};
    const double step = navyButton_sym::kSize + kGap;
    // The last button has no gap after it: 6 * 72 - 8 is 424, which leaves 28 on each side of the
    // 480 width.
    const double left = (kWidth - (6 * step - kGap)) / 2;
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        auto b = std::make_shared<navyButton_sym>(glyphs[i]);
        b->setName(kButtons[i]);
        b->setPosition(left + step * static_cast<double>(i), (kHeight - navyButton_sym::kSize) / 2);
        const std::string name = kButtons[i];
        b->addEventListener(MouseEvent::CLICK, this,
                            [this, name](Event&) { signal.dispatch(kChannel, signalRecord(kKey, Value(name))); });
        addChild(b);
    }
    // Looks the buttons up by name, so it can only run once the loop has added them.
    setnavyIndicator(1, kStartCount);
    setVisible(false);
}

std::shared_ptr<navyButton_sym> navy_sym::button(const std::string& name) const {
    return child<navyButton_sym>(name);
}

void navy_sym::setnavyIndicator(double p, double n) {
    max_ = n;
    // A count of 1 hides the bar, but a larger count does not show it again; that takes a call to
    // setVisibility.
    if (n == 1) setVisible(false);
    // The first case that equals p decides; shown per button, left to right.
    struct Row { double page; std::array<bool, 6> shown; };
    const Row rows[] = {
        {1, {false, false, false, true, true, true}},
        {2, {false, false, true, true, true, true}},
        {3, {false, true, true, true, true, true}},
        {n - 2, {true, true, true, true, true, false}},
        {n - 1, {true, true, true, true, false, false}},
        {n, {true, true, true, false, false, false}},
    };
    // Stands when no row matches: page 10 of 20 shows all six, while page 19 matches n - 1 and
    // loses the last two.
    std::array<bool, 6> shown = {true, true, true, true, true, true};
    for (const Row& r : rows) {
        if (r.page == p) {
            shown = r.shown;
            break;
        }
    }
    for (std::size_t i = 0; i < kButtons.size(); ++i) button(kButtons[i])->setVisible(shown[i]);
}

void navy_sym::setVisibility(bool show) { setVisible(show && max_ != 1); }

}  // namespace mivra
