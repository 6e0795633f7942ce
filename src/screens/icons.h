#pragma once
// The programme icons and their holder.
//
// Each programme of the catalogue names its icon by a file name such as "schlaf_mc";
// the icon symbol's class name is that name with its first "_mc" replaced by "_sym".
// Only the icon symbols registered here are ever made for a name from the catalogue;
// a name that is not one of them (or names some other class) gets the default icon.

#include <string>
#include <vector>

#include "runtime/display/display_object.h"

namespace mivra {

// A white line glyph centred in a 150-unit box, drawn over the programme button's coloured
// disc: a mood (moon, wave, sun, leaf, heart, bolt, plus, dot) or the body area the pads
// go on (spine for the back, neck, shoulder, legs, joint for the knee).
class ProgrammeIcon : public Sprite {
public:
    enum class Glyph { Moon, Wave, Sun, Joint, Heart, Bolt, Plus, Leaf, Dot, Spine, Neck, Shoulder, Legs };
    static constexpr double kSize = 150;
    explicit ProgrammeIcon(Glyph glyph = Glyph::Dot);
    Glyph glyph() const { return glyph_; }

private:
    Glyph glyph_;
};

namespace icons {
inline constexpr const char* kDefaultIcon = "defaultIcon_sym";
// The class names of the registered icon symbols, the default included.
const std::vector<std::string>& names();
bool isIconSymbol(const std::string& className);
// The file name with its first "_mc" replaced by "_sym".
std::string classNameFor(const std::string& fileName);
// Adds every icon symbol to the symbol registry (a second call changes nothing).
void registerIconSymbols();
}  // namespace icons

// The empty holder inside every programme button that puts the icon in place.
class iconLoad_sym : public Sprite {
public:
    // Makes the icon of the file name and adds it; a name without a registered icon
    // symbol gets the default icon (traced). Answers whether an icon was added.
    bool getIcon(const std::string& fileName);
    // The class name of the icon added last ("" before the first).
    const std::string& iconClass() const { return iconClass_; }
    bool usedDefault() const { return usedDefault_; }

private:
    std::string iconClass_;
    bool usedDefault_ = false;
};

}  // namespace mivra
