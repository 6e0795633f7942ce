#include "core/clone_text.h"

#include <algorithm>
#include <array>

#include "core/my_shared_object.h"
#include "core/stati.h"
#include "runtime/display/fonts.h"

namespace mivra {

namespace {

constexpr const char* kGiven = nullptr;  // "the font passed in"

// One row of the font table: the font for a language code, by maker and by where the
// language came from. kGiven keeps the caller's font.
struct FontRow {
    const char* language;
    const char* makeStored;
    const char* makePhone;
    const char* onlyMakeStored;
    const char* onlyMakePhone;
};

// "CH" from the phone keeps the given font in both makers; "KO" gets no font of its own
// from make. Every other code keeps the given font.
constexpr std::array<FontRow, 6> kFontTable{{
    {"ZH", cloneText::kFontYaHei, cloneText::kFontYaHei, cloneText::kFontZH, cloneText::kFontZH},
    {"CH", cloneText::kFontYaHei, kGiven, cloneText::kFontZH, kGiven},
    {"JA", cloneText::kFontYaHei, cloneText::kFontYaHei, cloneText::kFontZH, cloneText::kFontZH},
    {"KO", kGiven, kGiven, cloneText::kFontKO, cloneText::kFontKO},
    {"HE", cloneText::kFontTH, cloneText::kFontTH, cloneText::kFontTH, cloneText::kFontTH},
    {"TH", cloneText::kFontTH, cloneText::kFontTH, cloneText::kFontTH, cloneText::kFontTH},
}};

// The format of a made field: exactly these four members, nothing else.
TextFormat madeFormat(const std::string& font, std::uint32_t color, double size, TextFormat::Align align) {
    return TextFormat(font, size, color & 0xFFFFFFu, align);
}

void applyFormat(TextField& field, const TextFormat& format) {
    field.setDefaultTextFormat(format);
    field.setTextFormat(format);
}

// A field whose font was swapped for a language's keeps the weight of the face it was
// asked for (a medium or heavy title stays a title); the format itself keeps only the font.
void keepWeight(TextField& field, const std::string& asked, const std::string& chosen, int askedBefore = 0) {
    if (asked == chosen) return;
    field.setAskedWeight(std::max(askedBefore, Fonts::known(asked) ? Fonts::face(asked).weight : 0));
}

// What make and makeShort take over from a placed field, and the removal.
void takeOver(Container& container, const std::shared_ptr<TextField>& placed, TextField& made) {
    if (!placed) return;
    made.setPosition(placed->x(), placed->y());
    made.setWidth(placed->width());
    made.setHeight(placed->height());
    made.setType(placed->type());
    made.setAntiAliasType(placed->antiAliasType());
    made.setMultiline(placed->multiline());
    made.setWordWrap(placed->wordWrap());
    made.setVisible(placed->visible());
    if (placed->parent() == &container) container.removeChild(placed);
}

}  // namespace

std::string cloneText::fontFor(Maker maker, const std::string& language, bool stored, const std::string& given) {
    for (const auto& row : kFontTable) {
        if (language != row.language) continue;
        const char* font = maker == Maker::Make ? (stored ? row.makeStored : row.makePhone)
                                                : (stored ? row.onlyMakeStored : row.onlyMakePhone);
        return font ? std::string(font) : given;
    }
    return given;
}

std::string cloneText::currentLanguage(bool* stored) {
    const auto fromSettings = MySharedObject::getInstance().language();
    const bool isStored = fromSettings && !fromSettings->empty();
    if (stored) *stored = isStored;
    if (isStored) return *fromSettings;
    return Stati::getInstance().Systemsprache().value_or("");
}

std::shared_ptr<TextField> cloneText::newField() {
    auto field = std::make_shared<TextField>();
    field->setEmbedFonts(true);
    field->setSelectable(false);
    return field;
}

std::shared_ptr<TextField> cloneText::make(Container& container, const std::shared_ptr<TextField>& placed,
                                           const std::string& font, std::uint32_t color, double size,
                                           TextFormat::Align align) {
    bool stored = false;
    const std::string language = currentLanguage(&stored);
    auto field = newField();
    takeOver(container, placed, *field);
    const std::string chosen = fontFor(Maker::Make, language, stored, font);
    applyFormat(*field, madeFormat(chosen, color, size, align));
    keepWeight(*field, font, chosen);
    container.addChild(field);
    return field;
}

std::string cloneText::swapFont(const std::string& taken, const std::string& language) {
    if (language.empty()) return taken;
    if (language == "ZH" || language == "CH") {
        // Entering Chinese remembers the font the field has now; a switch between the two
        // Chinese codes remembers again.
        if (rememberedLanguage_ != language) {
            rememberedFont_ = taken;
            rememberedLanguage_ = language;
        }
        return kFontZH;
    }
    if (language == "JA") return kFontZH;
    if (language == "KO") return kFontKO;
    if (language == "HE" || language == "TH") return kFontTH;
    rememberedLanguage_.clear();
    return rememberedFont_.empty() ? taken : rememberedFont_;
}

std::shared_ptr<TextField> cloneText::makeShort(Container& container, const std::shared_ptr<TextField>& placed,
                                                const std::string& language) {
    auto field = newField();
    std::string text;
    TextFormat format = field->getTextFormat();
    if (placed) {
        if (placed->text().empty()) placed->setText("X");
        text = placed->text();
        format = placed->getTextFormat();
    }
    const int askedBefore = placed ? placed->askedWeight() : 0;
    takeOver(container, placed, *field);
    const std::string taken = format.font.value_or("");
    format.font = swapFont(taken, language);
    applyFormat(*field, format);
    keepWeight(*field, taken, *format.font, askedBefore);
    field->setText(text);
    container.addChild(field);
    return field;
}

// The new field of onlyMake and onlyMakeExt: its kind, lines and the format in the font of the
// present language.
std::shared_ptr<TextField> cloneText::onlyMadeField(TextField::Type type, TextField::AntiAlias antiAlias,
                                                    bool multiline, bool wordWrap, const std::string& font,
                                                    std::uint32_t color, double size, TextFormat::Align align) {
    bool stored = false;
    const std::string language = currentLanguage(&stored);
    auto field = newField();
    field->setType(type);
    field->setAntiAliasType(antiAlias);
    field->setMultiline(multiline);
    field->setWordWrap(wordWrap);
    const std::string chosen = fontFor(Maker::OnlyMake, language, stored, font);
    applyFormat(*field, madeFormat(chosen, color, size, align));
    keepWeight(*field, font, chosen);
    return field;
}

std::shared_ptr<TextField> cloneText::onlyMake(Container& container, double x, double y, TextField::AutoSize autoSize,
                                               TextField::Type type, TextField::AntiAlias antiAlias, bool multiline,
                                               bool wordWrap, const std::string& font, std::uint32_t color,
                                               double size, TextFormat::Align align, const std::string& text) {
    auto field = onlyMadeField(type, antiAlias, multiline, wordWrap, font, color, size, align);
    field->setAutoSize(autoSize);
    field->setText(text);
    field->setPosition(x, y);
    container.addChild(field);
    return field;
}

std::shared_ptr<TextField> cloneText::onlyMakeExt(Container& container, double x, double y, TextField::Type type,
                                                  TextField::AntiAlias antiAlias, bool multiline,
                                                  const std::string& font, std::uint32_t color, double size,
                                                  TextFormat::Align align, const std::string& text, double width) {
    auto field = onlyMadeField(type, antiAlias, multiline, false, font, color, size, align);
    field->setAutoSize(TextField::AutoSize::None);
    field->setBorder(false);
    field->setFieldSize(width, size + 10);
    field->setText(text);
    field->setPosition(x, y);
    container.addChild(field);
    return field;
}

}  // namespace mivra
