/*
 * Lays out a card of captions and values once, then fills it on each init. The constructor places
 * the fields from top to bottom with a running y and records the captions with their text key and
 * style. init looks the value fields up by name and writes the version list into them, then has
 * the captions remade in the font of their style and labels them from the text table.
 */
#include "screens/info_block_sym.h"

#include "core/error_strings.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "runtime/display/art.h"
#include "screens/screen_parts.h"

namespace mivra {

namespace {
constexpr double kWidth = 400;  // the card is 20 wider each side: 440 on the 480 stage
// The caption column ends at 224 and the values start at 232, which leaves a gap of 8 and 168
// units for the value.
constexpr double kCaptionW = 224, kValueX = 232, kValueW = kWidth - kValueX;
constexpr double kRowH = 30;
}  // namespace

InfoBlock_sym::InfoBlock_sym() {
    // The height follows from the rows: the software rows start at 86 and take 5 x 34, the
    // hardware rows start at 304 and take 3 x 34, so y ends at 406; with 20 above and below that
    // makes 446. A further row needs a taller card.
    art::card(graphics(), QRectF(-20, -20, kWidth + 40, 446));  // 20 around the rows
    using S = Caption::Style;
    const TextFormat valueFormat = art::textFormat(art::kFontRegular, 16, art::kTextSecondary);
    double y = 0;
    // Both helpers take y by reference and place the field at its present value, so y is advanced
    // only after caption and value of a row are placed.
    auto caption = [&](const std::string& name, const std::string& key, S style, double x, double w, double h) {
        const TextFormat f = art::textFormat(art::kFontMedium, 16, art::kText);
        auto fld = screens::placeField(*this, name, QRectF(x, y, w, h), f);
        captions_.push_back({name, key, style, fld});
    };
    auto value = [&](const std::string& name) {
        values_.emplace_back(name, screens::placeField(*this, name, QRectF(kValueX, y, kValueW, kRowH), valueFormat));
    };
    caption("label_txt", "Informationen", S::Heading, 0, kWidth, 34);
    y += 50;
    caption("SoftwareBez_txt", "Software", S::Section, 0, kWidth, 30);
    y += 36;
    const std::vector<std::pair<std::string, std::string>> software = {
        {"APP", "App Version"}, {"KONFIG", "Prog.Konfiguration"}, {"ART", "Edition"},
        {"REALTIME", "Runtime"}, {"ANE", "ANE"}};
    for (const auto& [stem, key] : software) {
        caption(stem + "Bez_txt", key, S::Row, 0, kCaptionW, kRowH);
        // The runtime row is the exception in naming: its caption is "REALTIMEBez_txt" but its
        // value "RT_txt", the name init writes to.
        value(stem == "REALTIME" ? "RT_txt" : stem + "_txt");
        y += kRowH + 4;
    }
    y += 12;
    caption("HardwareBez_txt", "Hardware", S::Section, 0, kWidth, 30);
    y += 36;
    for (const auto& [stem, key] : std::vector<std::pair<std::string, std::string>>{
             {"SYSTEMID", "Seriennummer"}, {"GENERATOR", "Generator"}, {"FIRMWARE", "Revision"}}) {
        caption(stem + "Bez_txt", key, S::Row, 0, kCaptionW, kRowH);
        value(stem + "_txt");
        y += kRowH + 4;
    }
    setVisible(false);
}

// Null for an unknown name. init replaces the captions' fields, so a caption should be fetched
// again by name after it.
std::shared_ptr<TextField> InfoBlock_sym::field(const std::string& name) const {
    for (const auto& c : captions_)
        if (c.name == name) return c.field;
    for (const auto& [n, f] : values_)
        if (n == name) return f;
    return nullptr;
}

void InfoBlock_sym::init(const std::vector<std::string>& v, ErrorStrings* texts) {
    // A list shorter than expected gives empty texts instead of reading past its end.
    auto at = [&v](std::size_t i) { return i < v.size() ? v[i] : std::string(); };
    auto set = [this](const std::string& name, const std::string& text) {
        if (auto f = field(name)) f->setText(text);
    };
    set("APP_txt", at(APP));
    set("KONFIG_txt", at(KONFIG));
    // The edition by the name the text table gives it (its identifier where it gives none).
    set("ART_txt", texts ? texts->getGuiText(at(ART)) : at(ART));
    set("RT_txt", at(RUNTIME));
    set("ANE_txt", at(ANE));
    // With one device the serial number is the stored address, not a list entry, and empty if none
    // is stored. With two, both come from the list, as in "A= x B= y". Any other value clears the
    // three fields, so nothing remains from an earlier init.
    const int kanal = Stati::getInstance().kanal();
    if (kanal == 1) {
        set("SYSTEMID_txt", MySharedObject::getInstance().address().value_or(""));
        set("GENERATOR_txt", at(GENERATOR_A));
        set("FIRMWARE_txt", at(FIRMWARE_A));
    } else if (kanal == 2) {
        set("SYSTEMID_txt", " A= " + at(SYSTEMID_A) + " B= " + at(SYSTEMID_B));
        set("GENERATOR_txt", "A= " + at(GENERATOR_A) + " B= " + at(GENERATOR_B));
        set("FIRMWARE_txt", "A= " + at(FIRMWARE_A) + " B= " + at(FIRMWARE_B));
    } else {
        set("SYSTEMID_txt", "");
        set("GENERATOR_txt", "");
        set("FIRMWARE_txt", "");
    }

    using S = Caption::Style;
    for (auto& c : captions_) {
        switch (c.style) {
        case S::Heading:
            c.field = maker_.make(*this, c.field, "Avenir_Next_Medium", art::kText, 22, TextFormat::Align::Center);
            break;
        case S::Section:
            c.field = maker_.make(*this, c.field, "AvenirHeavy", art::kPrimary, 20, TextFormat::Align::Left);
            break;
        case S::Row:
            c.field = maker_.make(*this, c.field, "Avenir_Next_Medium", art::kText, 16, TextFormat::Align::Left);
            break;
        }
    }
    // The labels are set after the remake because they belong on the new fields. Without a text
    // table the captions are still remade but not labelled here.
    if (!texts) return;
    for (auto& c : captions_)
        c.field->setText(texts->getGuiText(c.key) + (c.style == S::Section ? ":" : ""));
}

}  // namespace mivra
