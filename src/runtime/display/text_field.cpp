/*
 * Holds a text field's content, measures it into lines and paints it clipped to a box, with
 * optional background, border and caret. Plain text, markup and typed characters end up in text_
 * as UTF-8, while styled stretches sit in spans_ and count in UTF-16 units, as Qt does. A change
 * to the text, the shown format or the box has to be followed by relayout(), which rebuilds the
 * line tables that scrolling and painting index and drops the cached drawing layout. Painting
 * builds that layout again on demand.
 */
#include "runtime/display/text_field.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "runtime/display/display_events.h"
#include "runtime/display/fonts.h"
#include "runtime/display/stage.h"
#include "runtime/text.h"

namespace mivra {

namespace {
// Line width for measuring a field that does not wrap. Only tops, heights and natural widths are
// read from that layout, so where alignment puts the text across this width does not matter.
constexpr double kUnbounded = 1e6;

// Gives a value to every member that merged() copies, so a format merged onto this one has none of
// them unset.
const TextFormat& baseFormat() {
    static const TextFormat f = [] {
        TextFormat b("Avenir_Next", 12, 0x000000, TextFormat::Align::Left);
        b.letterSpacing = 0;
        b.bold = false;
        b.italic = false;
        b.leading = 0;
        return b;
    }();
    return f;
}

// Line breaks as the runtime keeps them ("\r", "\r\n" and "\n" all break a line).
QString toLayoutText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // The pair has to go first: replacing '\r' alone before it would turn one "\r\n" into two
    // breaks.
    s.replace("\r\n", "\n");
    s.replace('\r', '\n');
    // QTextLayout breaks a line at U+2028 and not at '\n'.
    s.replace('\n', QChar::LineSeparator);
    return s;
}

// The original runtime's restrict: characters and ranges ("a-z"), "^" switches to
// excluding what follows, "\" takes the next character literally.
bool allowedByRestrict(const QString& restrict, QChar ch) {
    if (restrict.isEmpty()) return true;
    // With "A-Z^Q", 'B' is included and passes, 'Q' is included but also excluded and fails, and
    // 'b' fails because an include part exists and does not match it.
    bool including = true;
    bool anyInclude = false;
    bool included = false, excluded = false;
    for (int i = 0; i < restrict.size(); ++i) {
        QChar c = restrict[i];
        if (c == '^') {
            including = !including;
            continue;
        }
        if (c == '\\' && i + 1 < restrict.size()) c = restrict[++i];
        QChar last = c;
        // A '-' forms a range only when a character follows it; as the last character of the
        // string it stands for itself.
        if (i + 2 < restrict.size() && restrict[i + 1] == '-') {
            last = restrict[i + 2];
            i += 2;
        }
        const bool match = ch >= c && ch <= last;
        if (including) {
            anyInclude = true;
            if (match) included = true;
        } else if (match) {
            excluded = true;
        }
    }
    if (excluded) return false;
    // A string made of exclusions alone, such as "^0-9", lets through whatever it does not name.
    return included || !anyInclude;
}

std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n':
        case '\r': out += "<br>"; break;
        default: out += c;
        }
    }
    return out;
}

// Reads up to six hex digits after an optional "#" or "0x", so the result stays within 24 bits.
// Empty input, a longer string or a character that is not a hex digit gives nullopt, and
// setHtmlText() then keeps the colour inherited from the enclosing tag.
std::optional<std::uint32_t> parseColor(const std::string& v) {
    std::string s = v;
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    else if (s.size() > 2 && (s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0)) s = s.substr(2);
    if (s.empty() || s.size() > 6) return std::nullopt;
    std::uint32_t c = 0;
    for (char ch : s) {
        c <<= 4;
        if (ch >= '0' && ch <= '9') c |= static_cast<std::uint32_t>(ch - '0');
        else if (ch >= 'a' && ch <= 'f') c |= static_cast<std::uint32_t>(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F') c |= static_cast<std::uint32_t>(ch - 'A' + 10);
        else return std::nullopt;
    }
    return c;
}

// Attributes of a tag body ("font color='#fff' size=12"), names in lower case.
std::vector<std::pair<std::string, std::string>> attributes(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
    };
    while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;  // the tag name
    // Each pass consumes a name, an '=' or trailing space, so the loop ends on malformed input
    // too. A name without '=' gets an empty value, and a quote that is never closed takes the rest
    // of the body.
    while (i < body.size()) {
        skipSpace();
        std::size_t start = i;
        while (i < body.size() && body[i] != '=' && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        std::string name = body.substr(start, i - start);
        name = text::lower(std::move(name));
        skipSpace();
        std::string value;
        if (i < body.size() && body[i] == '=') {
            ++i;
            skipSpace();
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                const char q = body[i++];
                start = i;
                while (i < body.size() && body[i] != q) ++i;
                value = body.substr(start, i - start);
                if (i < body.size()) ++i;
            } else {
                start = i;
                while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
                value = body.substr(start, i - start);
            }
        }
        if (!name.empty()) out.emplace_back(name, value);
    }
    return out;
}

void appendCodePoint(std::string& out, char32_t cp) {
    out += QString::fromUcs4(&cp, 1).toStdString();
}
}  // namespace

// Lays the members set in `over` on top of this format. The tests ask whether a member is set, not
// whether it is true: bold set to false in `over` turns bold off, while an unset bold leaves it
// alone.
TextFormat TextFormat::merged(const TextFormat& over) const {
    TextFormat r = *this;
    if (over.font) r.font = over.font;
    if (over.size) r.size = over.size;
    if (over.color) r.color = *over.color & 0xFFFFFFu;
    if (over.align) r.align = over.align;
    if (over.letterSpacing) r.letterSpacing = over.letterSpacing;
    if (over.bold) r.bold = over.bold;
    if (over.italic) r.italic = over.italic;
    if (over.leading) r.leading = over.leading;
    return r;
}

// Both formats start complete, and the line tables are filled before a caller can ask for a
// measurement.
TextField::TextField() : defaultFormat_(baseFormat()), format_(baseFormat()) { relayout(); }

void TextField::setText(std::string text) {
    text_ = std::move(text);
    // The stretches hold offsets into the old text, so they go with it. The shown format falls
    // back to the default too, which discards an earlier setTextFormat().
    spans_.clear();
    format_ = defaultFormat_;
    relayout();
}

// Keeps the stretches and the shown format: offsets count from the start of the text, so adding at
// the end does not move them. The addition is plain text, and tags in it show as typed.
void TextField::appendText(const std::string& more) {
    text_ += more;
    relayout();
}

// Scans the markup once, collecting the visible text in `out` and a stretch for each run of one
// style. For "ab<b>cd</b>e" the text is "abcde"; the bold stretch starts at 2 with length 2, and
// the plain one opened by the closing tag is removed at the end. Spaces and line breaks in the
// source are kept as written, not collapsed. The fields are assigned only after the scan and the
// cap.
void TextField::setHtmlText(const std::string& html) {
    std::string out;
    std::vector<Span> spans;
    int bold = 0, italic = 0, underline = 0;
    std::vector<std::optional<std::uint32_t>> colors;
    // Size and face apply to the whole field and come from the first opening font tag alone; later
    // font tags contribute only colour.
    bool fontTaken = false;
    TextFormat fieldFormat = defaultFormat_;
    // UTF-16 length of `out` so far, counted on from where the last count stopped
    // (`out` only grows while spans are open): lead bytes of four-byte sequences
    // count two units, other lead bytes one, continuation bytes none.
    std::size_t countedBytes = 0;
    int countedUnits = 0;
    auto utf16Length = [&] {
        for (; countedBytes < out.size(); ++countedBytes) {
            const auto b = static_cast<unsigned char>(out[countedBytes]);
            if ((b & 0xC0) != 0x80) countedUnits += b >= 0xF0 ? 2 : 1;
        }
        return countedUnits;
    };
    auto openSpan = [&] {
        // A new stretch starts whenever the style changes; a stretch of the same style right
        // before it goes on instead, so neighbouring tags of one style make one stretch.
        Span s;
        s.start = utf16Length();
        s.bold = bold > 0;
        s.italic = italic > 0;
        s.underline = underline > 0;
        if (!colors.empty()) s.color = colors.back();
        // An empty stretch is removed before the comparison so that the one before it can go on.
        // In "<b>a</b><b>b</b>" the plain stretch between the tags has length 0; once it is gone,
        // the first bold stretch continues and closeSpan() gives it length 2.
        if (!spans.empty() && spans.back().length == 0) spans.pop_back();
        if (!spans.empty() && sameStyle(spans.back(), s) && spans.back().start + spans.back().length == s.start) return;
        spans.push_back(s);
    };
    auto closeSpan = [&] {
        // Measured again from the stretch's start, so a stretch that openSpan() let go on gets its
        // full length.
        if (!spans.empty()) spans.back().length = utf16Length() - spans.back().start;
    };

    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t end = html.find('>', i);
            if (end == std::string::npos) break;  // an unclosed tag: the rest is dropped
            std::string body = html.substr(i + 1, end - i - 1);
            i = end + 1;
            const bool closing = !body.empty() && body[0] == '/';
            if (closing) body = body.substr(1);
            std::string name;
            for (char ch : body) {
                // Stopping at '/' makes "<br/>" read as "br"; the slash of a closing tag has been
                // cut off already.
                if (std::isspace(static_cast<unsigned char>(ch)) || ch == '/') break;
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            }
            if (name == "br") {
                out += '\n';
            } else if (name == "p" && closing) {
                out += '\n';
            } else if (name == "b" || name == "strong" || name == "i" || name == "em" || name == "u" ||
                       name == "font") {
                closeSpan();
                const int d = closing ? -1 : 1;
                // Depth counters let tags of one kind nest. The floor of 0 keeps a stray closing
                // tag from cancelling an opening tag that comes later.
                if (name == "b" || name == "strong") bold = std::max(0, bold + d);
                else if (name == "i" || name == "em") italic = std::max(0, italic + d);
                else if (name == "u") underline = std::max(0, underline + d);
                else if (closing) {
                    if (!colors.empty()) colors.pop_back();
                } else {
                    // A font tag without a usable colour repeats the enclosing one. It still
                    // pushes an entry, so that its closing tag pops its own and not the outer
                    // tag's.
                    std::optional<std::uint32_t> color = colors.empty() ? std::nullopt : colors.back();
                    for (const auto& [k, v] : attributes(body)) {
                        if (k == "color") {
                            if (auto parsed = parseColor(v)) color = parsed;
                        } else if (k == "size" && !fontTaken) {
                            // std::stod throws when the value does not start with a number or is
                            // out of range; the size then stays as it was.
                            try {
                                fieldFormat.size = std::stod(v);
                            } catch (...) {
                            }
                        } else if (k == "face" && !fontTaken && !v.empty()) {
                            fieldFormat.font = v;
                        }
                    }
                    // Set after the loop, so size and face of the same tag are both taken.
                    fontTaken = true;
                    colors.push_back(color);
                }
                openSpan();
            }
            // Every other tag (img, a, span, script ...) is dropped; its text stays.
            continue;
        }
        if (c == '&') {
            // Entities are short: look for the ';' only a few characters on.
            const std::size_t rel = html.substr(i, 12).find(';');
            // Without a ';' in reach the '&' is ordinary text, as in "a & b". An unknown name such
            // as "&copy;" also stays as written.
            if (rel != std::string::npos) {
                const std::size_t end = i + rel;
                const std::string ent = html.substr(i + 1, end - i - 1);
                bool known = true;
                if (ent == "amp") out += '&';
                else if (ent == "lt") out += '<';
                else if (ent == "gt") out += '>';
                else if (ent == "quot") out += '"';
                else if (ent == "apos") out += '\'';
                else if (ent == "nbsp") appendCodePoint(out, 0xA0);
                else if (ent.size() > 1 && ent[0] == '#') {
                    try {
                        // A number that cannot be parsed throws and leaves the entity in the text
                        // as written. One that parses but is 0, a surrogate or above 0x10FFFF
                        // counts as known and adds nothing.
                        const unsigned long cp = (ent[1] == 'x' || ent[1] == 'X') ? std::stoul(ent.substr(2), nullptr, 16)
                                                                                   : std::stoul(ent.substr(1));
                        if (cp > 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF))
                            appendCodePoint(out, static_cast<char32_t>(cp));
                    } catch (...) {
                        known = false;
                    }
                } else {
                    known = false;
                }
                if (known) {
                    i = end + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    closeSpan();
    if (!out.empty() && out.back() == '\n') out.pop_back();  // the last paragraph's end
    // A stretch without any style draws just like the field's own format, so it needs no entry.
    // This runs before the cap so that only styled stretches count towards the limit.
    std::erase_if(spans, [](const Span& s) {
        return s.length <= 0 || (!s.bold && !s.italic && !s.underline && !s.color);
    });
    capShownText(out, spans);
    text_ = std::move(out);
    spans_ = std::move(spans);
    // Built from the default format, not from the one shown before, so an earlier setTextFormat()
    // does not carry over.
    format_ = fieldFormat;
    relayout();
}

bool TextField::sameStyle(const Span& a, const Span& b) {
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.color == b.color;
}

void TextField::capShownText(std::string& text, std::vector<Span>& spans) {
    // Laying out costs about stretches × lines: the text is cut where it passes either cap.
    int cut = kMaxShownUnits;
    // Stretches are in order of their start, so cutting where the first one over the limit begins
    // keeps exactly kMaxStretches.
    if (spans.size() > kMaxStretches) cut = std::min(cut, spans[kMaxStretches].start);
    std::size_t bytes = 0;
    int units = 0;
    while (bytes < text.size()) {
        const auto b = static_cast<unsigned char>(text[bytes]);
        const int width = b >= 0xF0 ? 2 : 1;
        // A character is taken whole or not at all: with a cut at 5 and 4 units used, a two-unit
        // character stops the loop at 4. The inner loop then steps over its continuation bytes, so
        // the resize below never splits a UTF-8 sequence.
        if (units + width > cut) break;
        units += width;
        do ++bytes;
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80);
    }
    if (bytes == text.size()) return;
    qWarning("text field: text of %zu bytes cut to %zu bytes (%zu stretches)", text.size(), bytes, spans.size());
    text.resize(bytes);
    std::erase_if(spans, [units](const Span& s) { return s.start >= units; });
    // The stretch that crosses the cut is shortened to end with the text.
    for (Span& s : spans) s.length = std::min(s.length, units - s.start);
}

// Writes the text alone; the stretches and the format are not part of the result.
std::string TextField::htmlText() const { return escapeHtml(text_); }

// Does not touch the text on show: the new default takes effect with the next setText() or
// setHtmlText(). Members unset in `f` keep their earlier default.
void TextField::setDefaultTextFormat(const TextFormat& f) { defaultFormat_ = baseFormat().merged(defaultFormat_).merged(f); }

// Changes the shown format only, and lasts until setText() or setHtmlText() replaces it. Typing
// and appendText() keep it.
void TextField::setTextFormat(const TextFormat& f) {
    format_ = format_.merged(f);
    relayout();
}

void TextField::setMultiline(bool v) {
    multiline_ = v;
    relayout();
}

void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    relayout();
}

void TextField::setAutoSize(AutoSize a) {
    autoSize_ = a;
    relayout();
}

void TextField::setFieldSize(double w, double h) {
    boxW_ = std::max(0.0, w);
    boxH_ = std::max(0.0, h);
    relayout();
}

void TextField::setWidth(double w) {
    // Resizes the box instead of scaling the glyphs. The width is given in the parent's units, so
    // at scaleX 2 a width of 200 makes a box of 100; a scale of 0 is left alone to avoid dividing
    // by it.
    if (scaleX() != 0) setFieldSize(w / scaleX(), boxH_);
}

void TextField::setHeight(double h) {
    if (scaleY() != 0) setFieldSize(boxW_, h / scaleY());
}

QFont TextField::qfont() const {
    QFont f = Fonts::font(format_.font.value_or("Avenir_Next"), format_.size.value_or(12), format_.bold.value_or(false),
                          format_.italic.value_or(false), askedWeight_);
    if (format_.letterSpacing && *format_.letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, *format_.letterSpacing);
    return f;
}

std::string TextField::shownText() const {
    if (!password_) return text_;
    // One star per UTF-16 unit and not per byte, so a two-byte letter still shows as one star.
    return std::string(static_cast<std::size_t>(QString::fromStdString(text_).size()), '*');
}

// Shared by measuring and drawing, so both break lines by the same rules; they differ only in the
// width passed in. Font and text options must be set before beginLayout().
void TextField::layoutInto(QTextLayout& layout, double lineWidth) const {
    layout.setText(toLayoutText(shownText()));
    layout.setFont(qfont());
    QTextOption opt;
    opt.setWrapMode(wordWrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    switch (format_.align.value_or(TextFormat::Align::Left)) {
    case TextFormat::Align::Left: opt.setAlignment(Qt::AlignLeft); break;
    case TextFormat::Align::Center: opt.setAlignment(Qt::AlignHCenter); break;
    case TextFormat::Align::Right: opt.setAlignment(Qt::AlignRight); break;
    case TextFormat::Align::Justify: opt.setAlignment(Qt::AlignJustify); break;
    }
    layout.setTextOption(opt);
    QList<QTextLayout::FormatRange> ranges;
    for (const auto& s : spans_) {
        QTextLayout::FormatRange r;
        r.start = s.start;
        r.length = s.length;
        if (s.bold) r.format.setFontWeight(QFont::Bold);
        if (s.italic) r.format.setFontItalic(true);
        if (s.underline) r.format.setFontUnderline(true);
        if (s.color) r.format.setForeground(QColor(QRgb(0xFF000000u | *s.color)));
        ranges.push_back(r);
    }
    layout.setFormats(ranges);
    const double leading = format_.leading.value_or(0);
    layout.beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // A box narrower than its two gutters would give a negative width.
        line.setLineWidth(std::max(1.0, lineWidth));
        line.setPosition(QPointF(0, y));
        y += line.height() + leading;
    }
    layout.endLayout();
}

const QTextLayout& TextField::drawnLayout() const {
    // The password setting is compared as well, so a layout cached with readable text is not drawn
    // once the field hides it, nor the other way round.
    if (!drawn_ || drawnPassword_ != password_) {
        drawn_ = std::make_shared<QTextLayout>();
        drawnPassword_ = password_;
        // Uses the inner width of the box even without wrapping, because centre and right
        // alignment are worked out within the line width.
        layoutInto(*drawn_, boxW_ - 2 * kGutter);
    }
    return *drawn_;
}

// Measures the content and brings the box, the scroll position and the line tables into agreement.
// The order matters: lines first, then auto-size, which needs the text size, then the scroll
// clamp, which needs the final box height. The event goes out last, when listeners can read
// settled values.
void TextField::relayout() {
    drawn_.reset();
    const int oldScroll = scrollV_, oldMax = maxScrollV();
    QTextLayout layout;
    layoutInto(layout, wordWrap_ ? boxW_ - 2 * kGutter : kUnbounded);
    lineTops_.clear();
    lineHeights_.clear();
    textW_ = 0;
    const double leading = format_.leading.value_or(0);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        lineTops_.push_back(line.y());
        // Leading is part of each stored height, so the scroll sums match the line tops. Two lines
        // of 15 with leading 3 have tops 0 and 18 and heights 18; the text height is 18 + 18 - 3 =
        // 33.
        lineHeights_.push_back(line.height() + leading);
        textW_ = std::max(textW_, line.naturalTextWidth());
    }
    // The runtime counts no leading after the last line; an empty field measures 0.
    textH_ = lineHeights_.empty() || text_.empty() ? 0 : lineTops_.back() + lineHeights_.back() - leading;
    if (text_.empty()) textW_ = 0;
    // Auto-size changes the box only (a wrapping field keeps its width), so the lines
    // stay as laid out.
    if (autoSize_ != AutoSize::None) applyAutoSize();
    scrollV_ = std::clamp(scrollV_, 1, maxScrollV());
    notifyScroll(oldScroll, oldMax);
}

void TextField::applyAutoSize() {
    const double newH = std::ceil(textH_ + 2 * kGutter);
    if (wordWrap_) {
        boxH_ = newH;  // a wrapping field keeps its width and grows downwards
        return;
    }
    const double newW = std::ceil(textW_ + 2 * kGutter);
    // The box is in the field's own units and x in the parent's, hence the scale. At scale 1, a
    // centred field shrinking from 100 to 60 has grow -40 and moves right by 20, a right-aligned
    // one by 40, so the centre or the right edge stays put.
    const double grow = (newW - boxW_) * scaleX();
    if (autoSize_ == AutoSize::Center) setX(x() - grow / 2);
    if (autoSize_ == AutoSize::Right) setX(x() - grow);
    boxW_ = newW;
    boxH_ = newH;
}

double TextField::textWidth() const { return textW_; }
double TextField::textHeight() const { return textH_; }
int TextField::numLines() const { return std::max(1, static_cast<int>(lineHeights_.size())); }

int TextField::maxScrollV() const {
    const int n = static_cast<int>(lineHeights_.size());
    if (n == 0) return 1;
    const double view = boxH_ - 2 * kGutter;
    // The first line from which the rest fits the box (half a unit of slack for rounding);
    // when not even the last line fits, the last line.
    double used = 0;
    int first = n;  // 0-based
    while (first > 0 && used + lineHeights_[static_cast<std::size_t>(first - 1)] <= view + 0.5) {
        used += lineHeights_[static_cast<std::size_t>(first - 1)];
        --first;
    }
    return first == n ? n : first + 1;
}

int TextField::bottomScrollV() const {
    const int n = static_cast<int>(lineHeights_.size());
    if (n == 0) return 1;
    const double view = boxH_ - 2 * kGutter;
    double used = 0;
    int last = scrollV_;
    for (int i = scrollV_ - 1; i < n; ++i) {
        used += lineHeights_[static_cast<std::size_t>(i)];
        // The top line counts as visible even when it is taller than the view, so the result is
        // never below scrollV_.
        if (used > view + 0.5 && i > scrollV_ - 1) break;
        last = i + 1;
    }
    return last;
}

void TextField::setScrollV(int line) {
    // Both values are read before the change so that notifyScroll() can compare; a request that
    // the clamp turns into the current line sends nothing.
    const int oldScroll = scrollV_, oldMax = maxScrollV();
    scrollV_ = std::clamp(line, 1, maxScrollV());
    notifyScroll(oldScroll, oldMax);
}

void TextField::notifyScroll(int oldScroll, int oldMax) {
    if (oldScroll != scrollV_ || oldMax != maxScrollV()) dispatchEvent(Event(DisplayEvent::SCROLL));
}

// Adds the accepted characters at the end of the text; there is no caret position inside it. With
// restrict "a-z", a limit of 5 and the text "abc", typing "d-ef" skips '-', takes 'd' and 'e', and
// stops at 'f'. If nothing is accepted, no CHANGE is sent.
void TextField::typeText(const std::string& typed) {
    if (type_ != Type::Input) return;
    const QString restrict = QString::fromStdString(restrict_);
    QString current = QString::fromStdString(text_);
    QString add;
    for (QChar ch : QString::fromStdString(typed)) {
        if (!multiline_ && (ch == '\n' || ch == '\r')) continue;
        if (!allowedByRestrict(restrict, ch)) continue;
        if (maxChars_ > 0 && current.size() + add.size() >= maxChars_) break;
        add += ch;
    }
    if (add.isEmpty()) return;
    text_ = (current + add).toStdString();
    // The layout is renewed before CHANGE, so its listeners read measurements of the new text.
    relayout();
    dispatchEvent(Event(DisplayEvent::CHANGE, true));
}

void TextField::backspace() {
    if (type_ != Type::Input || text_.empty()) return;
    QString current = QString::fromStdString(text_);
    int cut = 1;
    // A character outside the basic plane is a surrogate pair; removing one unit would leave half
    // of it behind.
    if (current.size() >= 2 && current.back().isLowSurrogate()) cut = 2;
    current.chop(cut);
    text_ = current.toStdString();
    relayout();
    dispatchEvent(Event(DisplayEvent::CHANGE, true));
}

QRectF TextField::contentBounds() const { return QRectF(0, 0, boxW_, boxH_); }
// The whole box takes the pointer, including the space around the glyphs.
bool TextField::hitsLocal(QPointF local) const { return contentBounds().contains(local); }

QPainterPath TextField::shapePath() const {
    QPainterPath p;
    p.addRect(contentBounds());
    return p;
}

void TextField::paintContent(QPainter& painter) const {
    const QRectF box = contentBounds();
    if (background_) painter.fillRect(box, QColor(QRgb(0xFF000000u | backgroundColor_)));
    if (!text_.empty()) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        const QTextLayout& layout = drawnLayout();
        // scrollV_ counts from 1. With line tops 0, 15 and 30 and scrollV_ 3, the layout is drawn
        // 30 higher, which puts the third line at the top gutter, and the clip hides the lines
        // above.
        const double scrollTop =
            lineTops_.empty() ? 0 : lineTops_[static_cast<std::size_t>(std::min<int>(scrollV_, lineTops_.size()) - 1)];
        painter.setPen(QColor(QRgb(0xFF000000u | format_.color.value_or(0))));
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        layout.draw(&painter, QPointF(kGutter, kGutter - scrollTop));
        painter.restore();
    }
    if (type_ == Type::Input) {
        // The caret of the focused input field, after the last character.
        if (const Stage* s = stage(); s && s->focus() == this) {
            // Asked for again here because the text block above is skipped when the field is
            // empty.
            const QTextLayout& layout = drawnLayout();
            if (layout.lineCount() > 0) {
                const QTextLine last = layout.lineAt(layout.lineCount() - 1);
                const double scrollTop = lineTops_.empty() ? 0 : lineTops_[static_cast<std::size_t>(
                                                                     std::min<int>(scrollV_, lineTops_.size()) - 1)];
                // cursorToX() takes a position in the whole text, not in the line, so the line's
                // start is added.
                const double cx = kGutter + last.cursorToX(last.textStart() + last.textLength());
                const double top = kGutter + last.y() - scrollTop;
                painter.save();
                painter.setClipRect(box, Qt::IntersectClip);
                QPen caret(QColor(QRgb(0xFF000000u | format_.color.value_or(0))));
                caret.setWidthF(1.5);
                painter.setPen(caret);
                painter.drawLine(QPointF(cx, top + 2), QPointF(cx, top + last.height() - 2));
                painter.restore();
            }
        }
    }
    if (border_) {
        QPen pen(QColor(QRgb(0xFF000000u | borderColor_)));
        pen.setWidthF(1);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The inset of half a unit keeps the one-unit stroke inside the box. Drawn last, the
        // border lies over the text and background.
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

}  // namespace mivra
