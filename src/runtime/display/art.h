#pragma once
// The app's art tokens and the drawing helpers every symbol uses.
//
// There is no artwork: every screen and control is drawn in code from the tokens here,
// so that the whole app keeps one calm, clinical palette, one corner radius and one
// set of type sizes. Colours are 24-bit RGB; lengths are stage units (480 x 800).
// The helpers only append commands to a Graphics list, so tests can read what a symbol
// drew and any symbol renders the same on screen and into an image.

#include <QRectF>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/text_field.h"

namespace mivra {

class Graphics;

namespace art {

// ---- palette
inline constexpr std::uint32_t kBackground = 0xF4F7F8;
inline constexpr std::uint32_t kSurface = 0xFFFFFF;
inline constexpr std::uint32_t kPrimary = 0x0F766E;       // teal
inline constexpr std::uint32_t kPrimaryLight = 0xCCE7E4;
inline constexpr std::uint32_t kText = 0x1F2933;
inline constexpr std::uint32_t kTextSecondary = 0x52606D;
inline constexpr std::uint32_t kDivider = 0xD9E2E7;
inline constexpr std::uint32_t kStop = 0xD64545;          // stop and error (coral)
inline constexpr std::uint32_t kWarning = 0xE8A33D;       // halt and warning (amber)
inline constexpr std::uint32_t kContactGood = 0x2F9E6B;   // green
inline constexpr std::uint32_t kOnPrimary = 0xFFFFFF;     // text and icons on a filled primary

// ---- shapes
inline constexpr double kRadius = 12;       // cards, dialogs, buttons
inline constexpr double kRadiusSmall = 6;   // where a layout asks for "corner 6"
inline constexpr double kDividerWidth = 1;
inline constexpr double kOutlineWidth = 2;  // outlined (secondary) buttons

// ---- type (pixel sizes on the stage); never below kMinTextSize
inline constexpr double kTitleSize = 28;
inline constexpr double kBodySize = 20;
inline constexpr double kCaptionSize = 16;
inline constexpr double kMinTextSize = 14;
inline constexpr const char* kFontRegular = "Avenir_Next";
inline constexpr const char* kFontMedium = "Avenir_Next_Medium";
inline constexpr const char* kFontHeavy = "AvenirHeavy";

// ---- touch and icons
inline constexpr double kTouchTarget = 64;  // smallest pressable area, each side
inline constexpr double kIconStroke = 2.5;  // line icons, round caps

// ---- legibility
// The contrast ratio of two colours as the web's accessibility guidelines define it:
// (L1 + 0.05) / (L2 + 0.05) of their relative luminances, lighter over darker, 1 to 21.
double contrastRatio(std::uint32_t a, std::uint32_t b);
// The least contrast for text that a patient must read (body and caption sizes).
inline constexpr double kMinTextContrast = 4.5;

// `size`, raised to kMinTextSize when smaller.
double legibleSize(double size);

// A format of exactly font, size, colour and alignment.
TextFormat textFormat(const std::string& font, double size, std::uint32_t color,
                      TextFormat::Align align = TextFormat::Align::Left);

// A display-only label field: not selectable, embedded fonts on, the box as given,
// not a pointer target (presses go to what holds it).
std::shared_ptr<TextField> label(const std::string& text, const TextFormat& format, QRectF box,
                                 bool multiline = false);

// ---- surfaces
// A filled rounded rectangle; radius is the corner's radius (not the runtime's diameter).
void card(Graphics& g, QRectF r, std::uint32_t fill = kSurface, double radius = kRadius);
// A card with a thin outline of `outline`, drawn inside r.
void outlinedCard(Graphics& g, QRectF r, std::uint32_t fill, std::uint32_t outline, double width = kDividerWidth,
                  double radius = kRadius);
// The soft shadow of a dialog: a few faint rounded layers below and around r. Draw it
// before the dialog's card.
void dialogShadow(Graphics& g, QRectF r, double radius = kRadius);
// A 1-unit horizontal divider line.
void divider(Graphics& g, double x, double y, double width);
// A see-through area that still takes presses (alpha 0 is hit), to bring a small
// control's pressable area up to kTouchTarget.
void hitArea(Graphics& g, QRectF r);
// r grown about its centre to at least kTouchTarget on each side.
QRectF touchRect(QRectF r);

// ---- buttons
enum class ButtonStyle {
    Primary,    // the one main action of a screen: filled teal, white label
    Secondary,  // outlined teal on white, teal label
    Danger,     // filled coral (stop, end)
};
void roundButton(Graphics& g, QRectF r, ButtonStyle style, bool enabled = true, bool pressed = false);
// The label colour that goes with a button style.
std::uint32_t buttonLabelColor(ButtonStyle style, bool enabled = true);

// ---- line icons (stroke kIconStroke, round caps); sizes are the icon's box side
void iconStroke(Graphics& g, std::uint32_t color, double width = kIconStroke);
void iconLine(Graphics& g, double x1, double y1, double x2, double y2, std::uint32_t color);
void iconCircle(Graphics& g, double cx, double cy, double radius, std::uint32_t color);
enum class Direction { Up, Down, Left, Right };
// An open chevron (">" turned to `dir`) centred at (cx, cy).
void chevron(Graphics& g, double cx, double cy, double size, Direction dir, std::uint32_t color);
void cross(Graphics& g, double cx, double cy, double size, std::uint32_t color);
void plus(Graphics& g, double cx, double cy, double size, std::uint32_t color);
void minus(Graphics& g, double cx, double cy, double size, std::uint32_t color);
// A circular arc from `fromDeg` to `toDeg` (degrees clockwise from 12 o'clock, as a
// clock hand turns), drawn with quadratic curves of at most 45 degrees each.
void arc(Graphics& g, double cx, double cy, double radius, double fromDeg, double toDeg, std::uint32_t color,
         double width = kIconStroke);
// An outlined rounded rectangle with the icon stroke.
void iconRoundRect(Graphics& g, QRectF r, double radius, std::uint32_t color);
void checkMark(Graphics& g, double cx, double cy, double size, std::uint32_t color);
// A programme icon: a disc in the programme's colour with a white glyph letter drawn
// by the caller; this draws the disc only.
void disc(Graphics& g, double cx, double cy, double radius, std::uint32_t color);

}  // namespace art
}  // namespace mivra
