#pragma once
// Text fields: display and input, one or more lines, word wrap, auto-size, a format
// with the font name as given, measured text size and a line scroll model.
//
// Formats follow the original runtime: a TextFormat's unset members leave the field's
// value alone. Setting `text` gives the whole text the default format; setTextFormat
// afterwards changes the current format of the whole text (one format a field).
// The font name is kept exactly as given (tests check it); drawing and measuring map
// it to installed fonts through runtime/display/fonts.h.
//
// htmlText takes a restricted subset and loads nothing: <b>, <i>, <u>, <br>, <p>,
// <font color=.. size=.. face=..> (a colour for its own stretch; the first font tag's size
// and face for the whole field), <a> (its text only), and the entities &amp; &lt; &gt; &quot; &apos; &nbsp;
// and &#N;. Every other tag, <img> included, is dropped with its attributes. Neighbouring
// tags of one style make one stretch; text beyond kMaxShownUnits or beyond the first
// kMaxStretches styled stretches is cut off (with a warning), which no help text reaches.

#include <QFont>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/display_object.h"

class QTextLayout;

namespace mivra {

struct TextFormat {
    enum class Align { Left, Center, Right, Justify };

    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<std::uint32_t> color;  // 24-bit RGB
    std::optional<Align> align;
    std::optional<double> letterSpacing;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<double> leading;  // extra units between lines

    TextFormat() = default;
    TextFormat(std::string font, double size, std::uint32_t color, Align align = Align::Left)
        : font(std::move(font)), size(size), color(color), align(align) {}

    // This format with the set members of `over` put over it.
    TextFormat merged(const TextFormat& over) const;
    bool operator==(const TextFormat&) const = default;
};

class TextField : public DisplayObject {
public:
    enum class Type { Dynamic, Input };
    enum class AutoSize { None, Left, Center, Right };
    enum class AntiAlias { Normal, Advanced };

    // 100 x 100, display field, one line, no wrap, no auto-size, empty text, the base
    // format (font "Avenir_Next", size 12, black, left).
    TextField();

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void appendText(const std::string& more);
    // The restricted HTML subset above; htmlText() gives the text back as plain HTML
    // (escaped text, <br> for line breaks).
    void setHtmlText(const std::string& html);
    std::string htmlText() const;

    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& f);
    // The current format of the whole text (every member set).
    TextFormat getTextFormat() const { return format_; }
    void setTextFormat(const TextFormat& f);

    Type type() const { return type_; }
    void setType(Type t) { type_ = t; }
    AntiAlias antiAliasType() const { return antiAlias_; }
    void setAntiAliasType(AntiAlias a) { antiAlias_ = a; }
    bool multiline() const { return multiline_; }
    void setMultiline(bool v);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }
    // The weight of the face the field was asked for before its font was swapped for a
    // language's (100..900; 0: none): a language font then shows it as its heavier weight.
    // Not part of the format.
    int askedWeight() const { return askedWeight_; }
    void setAskedWeight(int weight) { askedWeight_ = weight; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    bool border() const { return border_; }
    void setBorder(bool v) { border_ = v; }
    std::uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(std::uint32_t c) { borderColor_ = c & 0xFFFFFFu; }
    bool background() const { return background_; }
    void setBackground(bool v) { background_ = v; }
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::uint32_t c) { backgroundColor_ = c & 0xFFFFFFu; }
    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool v) { password_ = v; }
    // Input limits: 0 for no limit; restrict as in the original runtime ("0-9A-F:",
    // a leading "^" excludes; "" allows everything).
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n; }
    const std::string& restrict() const { return restrict_; }
    void setRestrict(std::string r) { restrict_ = std::move(r); }
    // How the phone's soft keyboard serves an input field: kept as set, since the desktop has
    // none. The return key of a single-line field is its Done key whatever the label.
    struct SoftKeyboard {
        std::string type = "default";
        std::string returnKeyLabel = "default";  // "done", "go", "next", "search"
        bool autoCorrect = true;
    };
    SoftKeyboard& softKeyboard() { return softKeyboard_; }
    const SoftKeyboard& softKeyboard() const { return softKeyboard_; }

    // The field's box in its own units: (0, 0, fieldWidth, fieldHeight), unscaled.
    // With auto-size the box follows the text (see setAutoSize).
    double fieldWidth() const { return boxW_; }
    double fieldHeight() const { return boxH_; }
    // Sets the box (unscaled). For a text field, as in the original runtime, setWidth
    // and setHeight set the box too (divided by the scale), and leave the scale alone.
    void setFieldSize(double w, double h);
    double width() const override { return boxW_ * scaleX(); }
    double height() const override { return boxH_ * scaleY(); }
    void setWidth(double w) override;
    void setHeight(double h) override;

    // The laid-out text's size in units (without the 2-unit gutters).
    double textWidth() const;
    double textHeight() const;
    // Lines, 1-based scrolling by line.
    int numLines() const;
    int scrollV() const { return scrollV_; }
    void setScrollV(int line);
    int maxScrollV() const;
    int bottomScrollV() const;

    // Input from the keyboard (the window) or a test: inserts at the end, honouring
    // type, restrict and maxChars; dispatches "change" when the text changed.
    void typeText(const std::string& typed);
    void backspace();

    // The QFont the field draws with (family list of the font name, pixel size).
    QFont qfont() const;

    QRectF contentBounds() const override;
    bool hitsLocal(QPointF local) const override;
    QPainterPath shapePath() const override;
    void paintContent(QPainter& painter) const override;

    // Gutter between the box and the text, in units, on every side.
    static constexpr double kGutter = 2;
    // Caps of what htmlText shows: UTF-16 units of text, and styled stretches.
    static constexpr int kMaxShownUnits = 32 * 1024;
    static constexpr std::size_t kMaxStretches = 512;
    // The styled stretches of the text set by htmlText.
    std::size_t stretchCount() const { return spans_.size(); }

private:
    void relayout();
    void applyAutoSize();
    std::string shownText() const;
    void notifyScroll(int oldScroll, int oldMax);

    // Bold, italic, underline or colour of a stretch of the text, from htmlText.
    struct Span {
        int start = 0, length = 0;  // in UTF-16 units of the text
        bool bold = false, italic = false, underline = false;
        std::optional<std::uint32_t> color;
    };
    void layoutInto(QTextLayout& layout, double lineWidth) const;
    // The layout paintContent draws, made once and kept until the text, its format or the
    // box change (relayout drops it), or the password display is switched.
    const QTextLayout& drawnLayout() const;
    static bool sameStyle(const Span& a, const Span& b);
    static void capShownText(std::string& text, std::vector<Span>& spans);

    std::string text_;
    std::vector<Span> spans_;
    TextFormat defaultFormat_;
    TextFormat format_;
    Type type_ = Type::Dynamic;
    AntiAlias antiAlias_ = AntiAlias::Normal;
    bool multiline_ = false, wordWrap_ = false;
    AutoSize autoSize_ = AutoSize::None;
    bool embedFonts_ = false, selectable_ = true, border_ = false, background_ = false, password_ = false;
    int askedWeight_ = 0;
    std::uint32_t borderColor_ = 0, backgroundColor_ = 0xFFFFFF;
    int maxChars_ = 0;
    std::string restrict_;
    SoftKeyboard softKeyboard_;
    double boxW_ = 100, boxH_ = 100;
    int scrollV_ = 1;
    // Measured lines: heights in units and the total text size, refreshed on change.
    std::vector<double> lineTops_, lineHeights_;
    double textW_ = 0, textH_ = 0;
    mutable std::shared_ptr<QTextLayout> drawn_;  // shared_ptr: QTextLayout is only declared here
    mutable bool drawnPassword_ = false;
};

}  // namespace mivra
