/*
 * Builds the programme gallery as one stack of display children, where the order of adding is the
 * order of drawing. The constructor puts down the background and prepares cover and spinner
 * without adding them. init then reads the catalogue held by Programme and adds page shapes with
 * pictures, the buttons, the titles and last the cover, so that it lies over the rest. The button
 * table is shared with Programme: init writes the release state into it and reads it back while
 * making the buttons.
 */
#include "screens/image_holder_sym.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "catalogue/programme.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "runtime/display/art.h"
#include "runtime/display/stage.h"
#include "runtime/storage.h"
#include "screens/back_shape.h"
#include "screens/dyn_button_sym.h"
#include "screens/first_pages.h"
#include "screens/screen_parts.h"
#include "runtime/text.h"

namespace mivra {

namespace {
constexpr const char* kTag = "55.10 screens_package imageHolder_sym.init";

// A number from catalogue text; 0 for text that is none.
double number(const std::string& text) {
    // strtod leaves end at the start when it finds no number, which tells "abc" or an empty text
    // from a real 0. Trailing text is ignored: "12px" gives 12.
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 0 : v;
}

// A missing child node reads as an empty text, so an absent coordinate becomes 0 through number().
std::string childText(const pugi::xml_node& n, const char* name) { return n.child(name).text().as_string(); }
}  // namespace

imageHolder_sym::imageHolder_sym() {
    background_ = std::make_shared<Sprite>();
    background_->setName("background_mc");
    art::card(background_->graphics(), QRectF(0, 0, kPageWidth, 800), art::kBackground, 0);
    addChild(background_);
    cover_ = std::make_shared<BackShape>();
    spinner_ = std::make_shared<circle_in_circle_stage>();
    spinner_->setName("spinner");
}

void imageHolder_sym::init() {
    auto& prog = Programme::getInstance();
    ErrorStrings* texts = &prog.getErrorStrings();
    ButtonTable& table = prog.giveButtonObj();
    std::vector<pugi::xml_node> pages;
    for (auto p : prog.getSeitenXmlList().children("seite")) pages.push_back(p);

    // Pages: background, then the picture of a shown page.
    for (const auto& page : pages) {
        // Every page gets its shape, also one that is not visible; only the picture depends on the
        // exact text "true".
        auto shape = std::make_shared<BackShape>();
        shape->draw(Programme::parseColor(childText(page, "backColor")),
                    static_cast<int>(number(childText(page, "nr"))), kCoverTop);
        addChild(shape);
        pageShapes_.push_back(shape);
        if (childText(page, "visible") != "true") continue;
        const std::string image = childText(page, "image");
        if (!isPlainFileName(image)) {  // a name that could reach outside "seiten/"
            if (!image.empty()) UserTrace::getInstance().print(kTag, Value("picture name refused: " + image));
            continue;
        }
        auto picture = std::make_shared<Picture>();
        picture->setPosition(number(childText(page, "imageX")), number(childText(page, "imageY")));
        picture->setMouseEnabled(false);
        picture->load("seiten/" + image);  // a picture that cannot be read simply stays empty
        addChild(picture);
        pictures_.push_back(picture);
    }

    const std::string mask = prog.progsXML.document_element().child("mask").text().as_string();
    UserTrace::getInstance().print(kTag, Value("Maske " + mask));

    // Programmes that run as device B's part of a two-device programme get no button.
    std::vector<std::string> partners;
    // The partner names are gathered in a pass of their own, because a partner's entry may come
    // before the programme that refers to it. A reference "Knie" becomes "knie_mc", the form of
    // the table keys; "NA" or an empty reference means there is no partner.
    for (const auto& [key, rec] : table) {
        const std::string ref = prog.getRefByName(key);
        if (ref == "NA" || ref.empty()) continue;
        const std::string partner = text::lower(ref) + "_mc";
        if (std::find(partners.begin(), partners.end(), partner) == partners.end()) partners.push_back(partner);
    }

    // The character of the mask at the programme's index decides: with mask "101" the indexes 0
    // and 2 are released, while 1, 3 and -1 are not. An index beyond the mask therefore counts as
    // locked, and an empty mask locks all programmes.
    for (auto& [key, rec] : table) {
        const auto at = static_cast<std::size_t>(rec.index);
        rec.visible = (rec.index >= 0 && at < mask.size() && mask[at] == '1') ? "true" : "false";
    }

    const int modus = Stati::getInstance().modus();
    for (auto& [key, rec] : table) {
        if (std::find(partners.begin(), partners.end(), key) != partners.end()) continue;
        auto b = std::make_shared<dynButton_sym>();
        b->setName(key);
        b->setPosition(number(rec.X), number(rec.Y));
        b->setWidth(number(rec.WIDTH));
        b->setHeight(number(rec.HEIGHT));
        b->init(rec.dateiName, static_cast<int>(number(rec.SEITE)));
        // A button left without a status by its init is dropped here, neither shown nor listed, so
        // buttons() can be shorter than the table.
        if (!b->hasStatus) continue;
        b->setErrorStrings(texts);
        b->step_mc()->setVisible(prog.isAutoProgMitButName(key));
        const bool released = rec.visible == "true";
        const std::string ref = prog.getRefByName(key);
        b->setABColor("A", "B", 0xFFFFFF, 0xFFFFFF, true);
        if (ref == "NA" || ref.empty()) {
            b->setABVisibility(false);
            // A programme that is not released still gets its button on the page; it only misses
            // the setFree call.
            if (released) b->setFree();
        } else {
            b->setABVisibility(true);
            if (released) {
                b->setFree();
                // In modus 1 a released programme with a partner reference is drawn fainter, at
                // 0.6.
                if (modus == 1) b->setAlpha(0.6);
            }
            UserTrace::getInstance().print(kTag, Value("setABVisibility AB modus " + std::to_string(modus) + " / " +
                                                       screens::numberText(b->alpha())));
        }
        addChild(b);
        buttons_.push_back(b);
    }

    // The gallery has a stage only once it has been added to one; otherwise the standard width
    // stands in.
    const double stageWidth = stage() ? stage()->stageWidth() : Stage::kWidth;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto& page = pages[i];
        // Each title takes the middle 80 % of its page: on a 480 stage the third page (i = 2)
        // starts at 960, its title at 1008 with a width of 384.
        auto title = maker_.onlyMakeExt(*this, kPageWidth * static_cast<double>(i) + stageWidth / 10,
                                        number(childText(page, "aliasY")), TextField::Type::Dynamic,
                                        TextField::AntiAlias::Advanced, false, "AvenirHeavy", 0xFFFFFF,
                                        number(childText(page, "aliasSize")), TextFormat::Align::Center,
                                        texts->getGuiText(childText(page, "alias")), stageWidth * 0.8);
        title->setMouseEnabled(false);
        titles_.push_back(title);
    }

    // Both are null if blendeWeg ran before init, and then no cover is put up. As children of the
    // gallery they move with it and stay on the first page.
    if (cover_ && spinner_) {
        cover_->draw(0xFFFFFF, 1, kCoverTop);
        cover_->setName("Blende");
        addChild(cover_);
        spinner_->setPosition(kPageWidth / 2, 400);
        addChild(spinner_);
        spinner_->gotoAndPlay(1);
    }

    Stati::getInstance().setGalleryStatus(Stati::INIT);
    // The finished gallery stays hidden until blendeAuf.
    setVisible(false);
}

std::shared_ptr<dynButton_sym> imageHolder_sym::button(const std::string& name) const { return child<dynButton_sym>(name); }

void imageHolder_sym::blendeWeg() {
    // Before init the two are not children yet, hence the parent check. Dropping the pointers
    // makes covered() answer false.
    if (cover_ && cover_->parent() == this) removeChild(cover_);
    if (spinner_ && spinner_->parent() == this) removeChild(spinner_);
    cover_.reset();
    spinner_.reset();
}

// Hides only the plain card at the very back; the page shapes stay.
void imageHolder_sym::bgWeg() { background_->setVisible(false); }

void imageHolder_sym::bgDa() { background_->setVisible(true); }

}  // namespace mivra
