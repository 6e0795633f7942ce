// Text fields: formats and the font name kept as given, fonts behind the names,
// auto-size, the restricted HTML subset, measuring and scrolling.
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "runtime/display/display_events.h"
#include "runtime/display/fonts.h"
#include "runtime/display/render.h"
#include "runtime/display/text_field.h"
#include "runtime/storage.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

using DisplayTextTest = test::VirtualClockTest;

TEST_F(DisplayTextTest, SettingTheTextGivesItTheDefaultFormatAndTheFontNameStaysAsGiven) {
    TextField f;
    f.setDefaultTextFormat(TextFormat("Microsoft YaHei UI Regular", 20, 0x1F2933, TextFormat::Align::Center));
    f.setText("你好");
    EXPECT_EQ(f.getTextFormat().font, "Microsoft YaHei UI Regular");
    EXPECT_EQ(f.getTextFormat().size, 20);
    EXPECT_EQ(f.getTextFormat().align, TextFormat::Align::Center);

    TextFormat colourOnly;
    colourOnly.color = 0xD64545;
    f.setTextFormat(colourOnly);  // unset members leave the rest alone
    EXPECT_EQ(f.getTextFormat().font, "Microsoft YaHei UI Regular");
    EXPECT_EQ(f.getTextFormat().color, 0xD64545u);

    f.setText("again");  // back to the default format
    EXPECT_EQ(f.getTextFormat().color, 0x1F2933u);
    EXPECT_EQ(f.getTextFormat().letterSpacing, 0);  // every member set in the current format
}

// The layout a field draws is kept between paints: every change of text, format, box or
// password display must show, exactly as a field drawn for the first time shows it.
TEST_F(DisplayTextTest, ADrawnFieldShowsEveryChangeAsAFreshFieldWould) {
    const auto setUp = [](TextField& f) {
        f.setDefaultTextFormat(TextFormat("Avenir_Next", 20, 0x1F2933));
        f.setFieldSize(200, 60);
        f.setWordWrap(true);
        f.setMultiline(true);
        f.setText("Hello there");
    };
    TextFormat red, bold;
    red.color = 0xD64545;
    bold.bold = true;
    const std::vector<std::pair<const char*, std::function<void(TextField&)>>> changes = {
        {"text", [](TextField& f) { f.setText("Goodbye"); }},
        {"colour", [&](TextField& f) { f.setTextFormat(red); }},
        {"bold", [&](TextField& f) { f.setTextFormat(bold); }},
        {"html", [](TextField& f) { f.setHtmlText("<b>Hello</b> there"); }},
        {"narrower box", [](TextField& f) { f.setFieldSize(60, 60); }},
        {"password", [](TextField& f) { f.setDisplayAsPassword(true); }},
        {"typed", [](TextField& f) {
             f.setType(TextField::Type::Input);
             f.typeText("!");
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        TextField drawn;
        setUp(drawn);
        const QImage before = render::object(drawn);
        change(drawn);
        TextField fresh;
        setUp(fresh);
        change(fresh);
        const QImage after = render::object(drawn);
        EXPECT_NE(after, before);
        EXPECT_EQ(after, render::object(fresh));
    }
}

// Each font name reaches installed families that hold its script's letters.
TEST_F(DisplayTextTest, FontNamesMapToInstalledFontsForTheirScripts) {
    struct Row {
        const char* name;
        const char32_t sample;
    } rows[] = {
        {"Avenir_Next", U'A'},  {"Avenir_Next", U'Ж'},  // Latin, Cyrillic
        {"Avenir_Next_Medium", U'é'},  {"AvenirHeavy", U'W'},
        {"myZH", U'中'}, {"myZH", U'の'},  // Chinese, Japanese
        {"myKO", U'한'}, {"myTH", U'ก'}, {"myTH", U'ש'},  // Korean, Thai, Hebrew
        {"Microsoft YaHei UI Regular", U'文'},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(Fonts::known(row.name));
        const FontFace face = Fonts::face(row.name);
        bool covered = false;
        for (const QString& family : face.families) {
            QFont one(family);
            one.setPixelSize(20);
            if (QFontInfo(one).family() != family) continue;  // not installed
            if (QRawFont::fromFont(one).supportsCharacter(row.sample)) covered = true;
        }
        EXPECT_TRUE(covered);
    }
    EXPECT_FALSE(Fonts::known("Comic Sans"));
    EXPECT_EQ(Fonts::face("Comic Sans").families, Fonts::face("Avenir_Next").families);
    EXPECT_GT(Fonts::font("AvenirHeavy", 20).weight(), Fonts::font("Avenir_Next", 20).weight());
}

// What a field draws has a real glyph for every letter (no empty boxes), in every
// language the catalogue carries, through the font that language's fields get.
TEST_F(DisplayTextTest, LaidOutTextHasNoMissingGlyphs) {
    struct Row {
        const char* font;
        const char* text;
    } rows[] = {
        {"Avenir_Next", "Programm läuft – Ça marche, ¿sí? Çalışıyor. Připojeno. Połączono. Conectat."},
        {"Avenir_Next", "Подключено"},
        {"AvenirHeavy", "Verbindung 100 %"},
        {"myZH", "程序正在运行 程式正在執行 接続しました"},
        {"Microsoft YaHei UI Regular", "连接设备"},
        {"myKO", "연결되었습니다"},
        {"myTH", "กำลังเชื่อมต่อ"},
        {"myTH", "מחובר"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.font);
        QTextLayout layout(QString::fromUtf8(row.text), Fonts::font(row.font, 20));
        layout.beginLayout();
        layout.createLine().setLineWidth(10000);
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns())
            for (quint32 index : run.glyphIndexes()) {
                ++glyphs;
                EXPECT_NE(index, 0u) << "missing glyph in " << run.rawFont().familyName().toStdString();
            }
        EXPECT_GT(glyphs, 3);
    }
}

TEST_F(DisplayTextTest, TheFontTableComesFromTheAppDirectoryWithTheBuiltInOneBehindIt) {
    // The temporary app directory has no table: the built-in one.
    const auto builtInNames = Fonts::names();
    std::vector<QStringList> builtInFaces;
    for (const auto& n : builtInNames) builtInFaces.push_back(Fonts::face(n).families);
    ASSERT_EQ(builtInNames.size(), 7u);

    // The shipped table says the same.
    Paths::setAppDir(test::sourceDir() + "/assets");
    EXPECT_EQ(Fonts::names(), builtInNames);
    for (std::size_t i = 0; i < builtInNames.size(); ++i)
        EXPECT_EQ(Fonts::face(builtInNames[i]).families, builtInFaces[i]) << builtInNames[i];
    EXPECT_EQ(Fonts::face("AvenirHeavy").weight, QFont::Black);

    // A table of one's own replaces it; a broken one falls back.
    Paths::setAppDir(appDir());
    ASSERT_TRUE(files::writeAtomically(appDir() + "/fonts.json",
                                       R"({"myKO": {"families": ["DejaVu Sans"], "weight": 700}})"));
    Paths::setAppDir(appDir() + "/.");  // another directory string: read again
    EXPECT_EQ(Fonts::face("myKO").families, QStringList{"DejaVu Sans"});
    EXPECT_EQ(Fonts::font("myKO", 20).weight(), QFont::Bold);
    ASSERT_TRUE(files::writeAtomically(appDir() + "/fonts.json", R"({"myKO": {"weight": 700}})"));
    Paths::setAppDir(appDir() + "/./.");
    EXPECT_EQ(Fonts::names(), builtInNames);
    Paths::setAppDir(appDir());
}

TEST_F(DisplayTextTest, AutoSizeFitsTheBoxToTheTextAndCentreKeepsTheMiddle) {
    TextField f;
    f.setDefaultTextFormat(TextFormat("Avenir_Next", 20, 0));
    f.setFieldSize(200, 40);
    f.setX(100);
    f.setAutoSize(TextField::AutoSize::Center);
    f.setText("Mivra");
    EXPECT_GT(f.textWidth(), 20);
    EXPECT_NEAR(f.fieldWidth(), f.textWidth() + 4, 1.0);
    EXPECT_NEAR(f.x() + f.fieldWidth() / 2, 200, 1.0);  // the middle stays at 100 + 200 / 2
    EXPECT_NEAR(f.fieldHeight(), f.textHeight() + 4, 1.0);

    TextField l;
    l.setAutoSize(TextField::AutoSize::Left);
    l.setX(10);
    l.setText("a much longer line of text");
    EXPECT_EQ(l.x(), 10);
    EXPECT_GT(l.fieldWidth(), 100);

    // A wrapping field keeps its width and grows downwards.
    TextField wrap;
    wrap.setDefaultTextFormat(TextFormat("Avenir_Next", 20, 0));
    wrap.setMultiline(true);
    wrap.setWordWrap(true);
    wrap.setFieldSize(150, 20);
    wrap.setAutoSize(TextField::AutoSize::Left);
    wrap.setText("words that will need more than one line here");
    EXPECT_EQ(wrap.fieldWidth(), 150);
    EXPECT_GT(wrap.numLines(), 2);
    EXPECT_NEAR(wrap.fieldHeight(), wrap.textHeight() + 4, 1.0);
    EXPECT_EQ(wrap.maxScrollV(), 1);  // everything shows

    TextField none;
    none.setFieldSize(50, 20);
    none.setText("a much longer line of text");
    EXPECT_EQ(none.fieldWidth(), 50);
    EXPECT_GT(none.textWidth(), 50);
}

TEST_F(DisplayTextTest, LetterSpacingAndSizeWidenTheText) {
    TextField f;
    f.setDefaultTextFormat(TextFormat("Avenir_Next", 16, 0));
    f.setText("spacing");
    const double plain = f.textWidth();
    TextFormat wide;
    wide.letterSpacing = 3;
    f.setTextFormat(wide);
    EXPECT_NEAR(f.textWidth(), plain + 3 * 7, 4);
    TextFormat big;
    big.size = 32;
    f.setTextFormat(big);
    EXPECT_GT(f.textWidth(), 2 * plain);
}

TEST_F(DisplayTextTest, HtmlSubsetKeepsTextAndDropsEverythingThatWouldLoad) {
    TextField f;
    f.setHtmlText("<p>Dear &amp; <b>bold</b></p><p>second<br/>third &lt;x&gt; &#65;&#x42;</p>"
                  "<img src=\"http://example.invalid/a.png\"><script>x</script><a href=\"https://e.invalid\">link</a>");
    EXPECT_EQ(f.text(), "Dear & bold\nsecond\nthird <x> AB\nxlink");
    f.setHtmlText("<font color=\"#D64545\" size=\"22\" face=\"myKO\">안녕</font> <unclosed");
    EXPECT_EQ(f.text(), "안녕 ");
    EXPECT_EQ(f.getTextFormat().font, "myKO");
    EXPECT_EQ(f.getTextFormat().size, 22);
    f.setText("a < b\nc");
    EXPECT_EQ(f.htmlText(), "a &lt; b<br>c");
    // Sizes no screen can show are laid out held to a sane range, not converted blindly.
    for (const char* size : {"1e20", "-1e20", "nan", "inf"}) {
        f.setHtmlText(std::string("<font size=\"") + size + "\">big</font>");
        EXPECT_EQ(f.text(), "big") << size;
        EXPECT_GE(f.textWidth(), 0) << size;
    }
}

TEST_F(DisplayTextTest, HtmlStretchesOfOneStyleJoinAndLongTextIsCut) {
    const auto repeat = [](const std::string& piece, std::size_t bytes) {
        std::string out;
        while (out.size() < bytes) out += piece;
        return out;
    };
    TextField f;
    f.setWordWrap(true);
    f.setMultiline(true);
    f.setFieldSize(400, 100);
    // Neighbouring tags of one style are one stretch, also across nesting and empty tags.
    f.setHtmlText(repeat("<b>x</b><b>y</b><b><i></i></b>", 64 * 1024));
    EXPECT_EQ(f.stretchCount(), 1u);
    EXPECT_EQ(f.text(), repeat("xy", f.text().size()));
    f.setHtmlText("<b>a</b>b<b>c</b><font color=\"#ff0000\">d</font><font color=\"#00ff00\">e</font>");
    EXPECT_EQ(f.stretchCount(), 4u);

    // 128 KiB of alternating one-character stretches: cut at the stretch cap.
    f.setHtmlText(repeat("<b>x</b><i>y</i>", 128 * 1024));
    EXPECT_EQ(f.stretchCount(), TextField::kMaxStretches);
    EXPECT_EQ(f.text().size(), TextField::kMaxStretches);
    EXPECT_GT(f.numLines(), 0);

    // Plain text beyond the unit cap; a character of two units is not split.
    f.setHtmlText(repeat("abc ", 40 * 1024));
    EXPECT_EQ(f.text().size(), static_cast<std::size_t>(TextField::kMaxShownUnits));
    f.setHtmlText(std::string(TextField::kMaxShownUnits - 1, 'a') + "\U0001F600<b>z</b>");
    EXPECT_EQ(f.text(), std::string(TextField::kMaxShownUnits - 1, 'a'));
    EXPECT_EQ(f.stretchCount(), 0u);
    f.setHtmlText(std::string(TextField::kMaxShownUnits - 2, 'a') + "<b>\U0001F600</b>");
    EXPECT_EQ(f.text().size(), static_cast<std::size_t>(TextField::kMaxShownUnits - 2 + 4));
    EXPECT_EQ(f.stretchCount(), 1u);
}

TEST_F(DisplayTextTest, ScrollModelByLines) {
    TextField f;
    f.setDefaultTextFormat(TextFormat("Avenir_Next", 16, 0));
    f.setMultiline(true);
    f.setWordWrap(true);
    f.setText("one");
    const double lineHeight = f.textHeight();
    f.setFieldSize(200, 3 * lineHeight + 4 + 1);  // room for three lines
    int scrolls = 0;
    f.addEventListener(DisplayEvent::SCROLL, [&](Event&) { ++scrolls; });
    std::string text;
    for (int i = 1; i <= 10; ++i) text += "line " + std::to_string(i) + (i < 10 ? "\n" : "");
    f.setText(text);
    EXPECT_EQ(f.numLines(), 10);
    EXPECT_EQ(f.maxScrollV(), 8);
    EXPECT_EQ(f.bottomScrollV(), 3);
    EXPECT_EQ(scrolls, 1);  // maxScrollV moved
    f.setScrollV(5);
    EXPECT_EQ(f.bottomScrollV(), 7);
    f.setScrollV(99);
    EXPECT_EQ(f.scrollV(), 8);
    f.setScrollV(0);
    EXPECT_EQ(f.scrollV(), 1);
    EXPECT_EQ(scrolls, 4);
    f.setText("short");  // fits again
    EXPECT_EQ(f.maxScrollV(), 1);
    EXPECT_EQ(f.scrollV(), 1);

    // Word wrap makes lines of a long paragraph; without it, one line.
    f.setText("a rather long sentence that cannot fit into two hundred units of width at all");
    EXPECT_GT(f.numLines(), 1);
    f.setWordWrap(false);
    EXPECT_EQ(f.numLines(), 1);
}

TEST_F(DisplayTextTest, WidthAndHeightOfAFieldSetItsBox) {
    TextField f;
    f.setWidth(300);
    f.setHeight(26);
    EXPECT_EQ(f.fieldWidth(), 300);
    EXPECT_EQ(f.fieldHeight(), 26);
    EXPECT_EQ(f.scaleX(), 1);
    EXPECT_EQ(f.width(), 300);
}

}  // namespace
}  // namespace mivra
