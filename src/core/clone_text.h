#pragma once
// The language-font text maker: replaces the text fields that a screen placed in its
// layout by new ones in the font of the user's language, or makes fields from nothing.
//
// The Latin fonts of the layout cannot show Chinese, Japanese, Korean, Hebrew or Thai,
// so every screen hands its fields to one maker of its own when it gets its texts and
// keeps the field it gets back. Every made field has embedded fonts on, is not
// selectable and lies on top of the container's children; it does not take the placed
// field's instance name.
//
// The maker remembers one font across calls of makeShort (see there): the memory
// belongs to the maker, not to a field.

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/display_object.h"
#include "runtime/display/text_field.h"

namespace mivra {

class cloneText {
public:
    // Font names of the app's embedded fonts.
    static constexpr const char* kFontZH = "myZH";   // Chinese (ZH, CH) and Japanese
    static constexpr const char* kFontKO = "myKO";   // Korean
    static constexpr const char* kFontTH = "myTH";   // Thai and Hebrew
    static constexpr const char* kFontYaHei = "Microsoft YaHei UI Regular";

    // Which table a font is chosen from: make's, or onlyMake's and onlyMakeExt's.
    enum class Maker { Make, OnlyMake };

    // The font that `make` (Maker::Make) or `onlyMake` / `onlyMakeExt` (Maker::OnlyMake)
    // gives for a language code; `stored` says whether the code came from the settings
    // (true) or is the phone's language (false).
    static std::string fontFor(Maker maker, const std::string& language, bool stored, const std::string& given);

    // The language that make, onlyMake and onlyMakeExt follow: the stored language when
    // one is stored (non-empty), else the phone's language ("" when unset). `stored`
    // tells which of the two it is.
    static std::string currentLanguage(bool* stored = nullptr);

    // Replaces `placed` (a child of `container`): takes over its position, size, type,
    // anti-aliasing, multiline, word wrap and visibility, removes it, and adds a new,
    // empty field whose format is exactly the language's font, colour, size and alignment.
    // A placed field that is not a child of the container is left where it is.
    std::shared_ptr<TextField> make(Container& container, const std::shared_ptr<TextField>& placed,
                                    const std::string& font, std::uint32_t color, double size,
                                    TextFormat::Align align);

    // Swaps only the font of `placed` for the language `language`: the new field keeps the
    // placed field's text ("X" when it was empty), its whole format and behaviour.
    std::shared_ptr<TextField> makeShort(Container& container, const std::shared_ptr<TextField>& placed,
                                         const std::string& language);

    // A new field at (x, y): auto-size is set before the text, the position after it.
    std::shared_ptr<TextField> onlyMake(Container& container, double x, double y, TextField::AutoSize autoSize,
                                        TextField::Type type, TextField::AntiAlias antiAlias, bool multiline,
                                        bool wordWrap, const std::string& font, std::uint32_t color, double size,
                                        TextFormat::Align align, const std::string& text);

    // A new one-line-style field: no word wrap, the given width, height size + 10, no
    // auto-size, no border; the text is set before the position.
    std::shared_ptr<TextField> onlyMakeExt(Container& container, double x, double y, TextField::Type type,
                                           TextField::AntiAlias antiAlias, bool multiline, const std::string& font,
                                           std::uint32_t color, double size, TextFormat::Align align,
                                           const std::string& text, double width);

    // makeShort's memory: the font remembered when a field went into Chinese, and the
    // Chinese code ("ZH" or "CH") it was remembered for ("" once left).
    const std::string& rememberedFont() const { return rememberedFont_; }
    const std::string& rememberedLanguage() const { return rememberedLanguage_; }

private:
    // makeShort's font swap (updates the memory).
    std::string swapFont(const std::string& taken, const std::string& language);
    static std::shared_ptr<TextField> newField();
    static std::shared_ptr<TextField> onlyMadeField(TextField::Type type, TextField::AntiAlias antiAlias,
                                                    bool multiline, bool wordWrap, const std::string& font,
                                                    std::uint32_t color, double size, TextFormat::Align align);

    std::string rememberedFont_;
    std::string rememberedLanguage_;
};

}  // namespace mivra
