/*
 * Drives the question dialog through a real stage on a virtual clock and records each answer it
 * signals, with channel, key, word and time. A test sets text, buttons, answer words and possibly
 * a receiver, shows the dialog, taps at a button's centre and then advances the clock, because OK
 * answers 200 ms late. Further tests cover the growth of the panel with its text, the change of
 * language, the lifetime of the dialog and its buttons, and the rendered pixels.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "core/alert_sym.h"
#include "core/error_strings.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "runtime/display/render.h"
#include "runtime/display/stage.h"
#include "runtime/display/symbols.h"
#include "support/fixtures.h"
#include "core/register_symbols.h"

namespace mivra {
namespace {

// One signalled answer. The time is taken inside the listener, so subtracting the time of the tap
// gives the exact delay.
struct Answer {
    std::string channel;
    std::string key;
    std::string value;
    double at;  // virtual ms since the test began
};

// Singletons and storage are shared by the whole process, so they are reset before and after each
// test; otherwise language, trace sink or stored texts would leak into the next one.
class AlertSymTest : public test::VirtualClockTest {
protected:
    AlertSymTest() {
        // Comes first, since a reset after the lines below would discard the sink and the language
        // they set.
        fresh();
        UserTrace::getInstance().setConsole(true);
        // The sink captures this. The destructor resets UserTrace in its body, before the members
        // are destroyed, so the sink can't write into a dead vector.
        UserTrace::getInstance().setConsoleSink([this](const std::string& l) { trace.push_back(l); });
        MySharedObject::getInstance().setLanguage("GE");
        stage->addChild(std::make_shared<Sprite>());  // a screen below the dialog
        stage->addChild(alert);
        alert->signal.add([this](const std::string& channel, const Value& record) {
            answers.push_back({channel, record.get("key").asText(), record.get("value").asText(), loop.elapsed()});
        });
    }
    ~AlertSymTest() override { fresh(); }
    static void fresh() {
        MySharedObject::resetInstance();
        Stati::resetInstance();
        UserTrace::resetInstance();
        StoredObject::forgetAll();
        Storage::clear();
    }
    // A real tap through the stage at the centre of the object (hit test included).
    void tapOn(const DisplayObject& obj) {
        // The point comes from the object's bounds, but the stage decides what lies there. A
        // hidden or covered button therefore doesn't receive the tap.
        const QPointF c = obj.bounds().center();
        stage->pointerDown(c.x(), c.y());
        stage->pointerUp(c.x(), c.y());
    }
    bool traced(const std::string& text) const {
        for (const auto& l : trace)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // lines(3) gives "Zeile 1", "Zeile 2" and "Zeile 3" separated by line breaks. No break follows
    // the last one, so the field counts exactly n lines.
    static std::string lines(int n) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += (i > 1 ? "\n" : "") + std::string("Zeile ") + std::to_string(i);
        return s;
    }
    // Uses as the callers make them: every answer word, the buttons, the receiver.
    void ask(const std::string& text, bool ok, bool cancel, bool no, const std::string& okWord,
             const std::string& cancelWord, const std::string& noWord) {
        alert->setText(text);
        alert->configAlertButtons(ok, cancel, no);
        alert->setAlertNotificatonString(okWord, cancelWord, noWord);
        alert->show();
    }

    // Stage and fixture both own the dialog once it is added, so a test that wants it destroyed
    // has to remove it from the stage and also reset this pointer.
    std::shared_ptr<Stage> stage = Stage::create();
    std::shared_ptr<alert_sym> alert = std::make_shared<alert_sym>();
    std::vector<Answer> answers;
    std::vector<std::string> trace;
};

TEST_F(AlertSymTest, StartsHiddenWithEveryButtonAndNoWords) {
    EXPECT_FALSE(alert->visible());
    EXPECT_TRUE(alert->ok_but->visible());
    EXPECT_TRUE(alert->cancel_but->visible());
    EXPECT_TRUE(alert->no_but->visible());
    // The joined text can be empty only if all three words are.
    EXPECT_EQ(alert->NOTEOK + alert->CANCEL + alert->NOTENOK, "");
    EXPECT_EQ(alert->signalReceiver(), "");
    EXPECT_EQ(alert->ok_but->label->text(), "OK");
    EXPECT_EQ(alert->cancel_but->label->name(), "cancel_txt");
    EXPECT_EQ(alert->getChildByName("alertBack_mc"), alert->alertBack_mc);
    EXPECT_EQ(alert->alertBack_mc->getChildByName("alertBackScalable_mc"), alert->alertBackScalable_mc);
}

TEST_F(AlertSymTest, EachButtonAnswersWithItsWordNoAndCancelAtOnceOkAfter200ms) {
    alert->setSignalReceiver("kvtSocket");
    struct Row {
        const char* button;
        double delay;
        const char* word;
    };
    for (const Row& row : {Row{"cancel_but", 0, "UPDATE CANCEL"}, Row{"no_but", 0, "UPDATE NOK"},
                           Row{"ok_but", 200, "UPDATE OK"}}) {
        SCOPED_TRACE(row.button);
        answers.clear();
        ask("update1 7 update2", true, true, true, "UPDATE OK", "UPDATE CANCEL", "UPDATE NOK");
        // Taken before the tap, because Cancel and No answer during the tap itself and their delay
        // has to come out as 0.
        const double tappedAt = loop.elapsed();
        tapOn(*alert->getChildByName(row.button));
        EXPECT_FALSE(alert->visible());  // hidden at once, whichever button
        if (row.delay > 0) {
            EXPECT_TRUE(answers.empty());
            // 199 ms and then 1 ms pin the delay from both sides: nothing one millisecond early,
            // the answer exactly on time.
            advance(199);
            EXPECT_TRUE(answers.empty());
            advance(1);
        }
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].channel, "kvtSocket");
        EXPECT_EQ(answers[0].key, "ALERTSYM");
        EXPECT_EQ(answers[0].value, row.word);
        EXPECT_DOUBLE_EQ(answers[0].at - tappedAt, row.delay);
        // Leaves time for a timer that would fire twice; the count has to stay at one.
        advance(1000);
        EXPECT_EQ(answers.size(), 1u);
    }
    EXPECT_TRUE(traced("OK_timerHandler"));
}

TEST_F(AlertSymTest, ButtonChoiceDecidesWhatCanBeTapped) {
    ask("Programm wirklich beenden?", true, false, true, "PROGRAMMENDE_OK", "", "PROGRAMMENDE_NO");
    EXPECT_TRUE(alert->ok_but->visible());
    EXPECT_FALSE(alert->cancel_but->visible());
    EXPECT_TRUE(alert->no_but->visible());
    // A hidden button is never the target of a press; the shown ones share the row.
    const QPointF c = alert->cancel_but->bounds().center();
    EXPECT_NE(stage->hitTarget(c.x(), c.y()), alert->cancel_but.get());
    EXPECT_FALSE(alert->ok_but->bounds().intersects(alert->no_but->bounds()));
    EXPECT_EQ(stage->hitTarget(alert->ok_but->bounds().center().x(), alert->ok_but->bounds().center().y()),
              alert->ok_but.get());

    ask("BattLoad!", false, true, false, "", "BATTCANCEL", "");
    tapOn(*alert->cancel_but);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].value, "BATTCANCEL");
}

TEST_F(AlertSymTest, WordsAndReceiverStayAsLastSetAndOkAnswersTheQuestionTapped) {
    ask("App beenden?", true, true, false, "ENDAPPOK", "ENDAPPCANCEL", "");
    // No receiver was ever named: the answers go out on an empty channel name.
    tapOn(*alert->cancel_but);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].channel, "");

    // Shown again without new words: the words set last.
    alert->show();
    tapOn(*alert->ok_but);
    // Another question opened within the delay can't take the answer over: the OK answers
    // the question that was shown when it was tapped, to its receiver.
    advance(100);
    // Word and receiver are both changed 100 ms into the delay. The OK still goes out with
    // "ENDAPPOK" on the empty channel, so both have to be held from the moment of the tap and not
    // read when the timer fires.
    alert->setAlertNotificatonString("LATER", "", "");
    alert->setSignalReceiver("kvtSocket");
    advance(100);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].value, "ENDAPPOK");
    EXPECT_EQ(answers[1].channel, "");
}

// The second tap restarts the delay instead of adding another answer. With taps at 0 and 150 ms
// the single answer comes at 350 ms, not at 200.
TEST_F(AlertSymTest, OkTappedAgainWithinTheDelayAnswersOnce200msAfterTheSecondTap) {
    ask("Update OK!", true, false, false, "", "", "");
    alert->setAlertNotificatonString("SOCKETERRORCONFIRMED", "", "");
    tapOn(*alert->ok_but);
    advance(150);
    // The first tap hid the dialog, so it has to be shown again before a second tap can hit the
    // button.
    alert->show();
    const double second = loop.elapsed();
    tapOn(*alert->ok_but);
    advance(199);
    EXPECT_TRUE(answers.empty());
    advance(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_DOUBLE_EQ(answers[0].at - second, 200);
    advance(1000);
    EXPECT_EQ(answers.size(), 1u);
}

// Answers come from tapping a button; hiding the dialog in code is not taken as Cancel or No.
TEST_F(AlertSymTest, HidingFromOutsideSendsNothing) {
    ask("StopSequenz", true, false, true, "StopStep", "", "");
    alert->setVisible(false);
    advance(1000);
    EXPECT_TRUE(answers.empty());
}

TEST_F(AlertSymTest, GrowsUpwardsFromTheSeventhLineAndBackForAShortQuestion) {
    alert->setText(lines(2));
    // Measured with two lines, where the dialog has its normal size. Every row below is compared
    // with these values.
    const double textTop = alert->ausgabetext->y(), textHeight = alert->ausgabetext->height();
    const double backTop = alert->alertBackScalable_mc->y(), backHeight = alert->alertBackScalable_mc->height();
    const double buttonsTop = alert->ok_but->y();

    struct Row {
        int lines;
        double extra;
    };
    // Each line after the sixth adds 27.5: seven lines give 27.5 and nine give 3 * 27.5 = 82.5.
    // The rows jump between long and short texts to show that the growth is worked out from the
    // normal size each time and doesn't add up. Top edges move up by the same amount as the
    // heights grow, which keeps the lower edge and the buttons in place.
    for (const Row& row : {Row{9, 82.5}, Row{2, 0}, Row{6, 0}, Row{7, 27.5}, Row{1, 0}}) {
        SCOPED_TRACE(row.lines);
        alert->setText(lines(row.lines));
        ASSERT_EQ(alert->ausgabetext->numLines(), row.lines);
        EXPECT_DOUBLE_EQ(alert->ausgabetext->y(), textTop - row.extra);
        EXPECT_DOUBLE_EQ(alert->ausgabetext->height(), textHeight + row.extra);
        EXPECT_DOUBLE_EQ(alert->alertBackScalable_mc->y(), backTop - row.extra);
        EXPECT_DOUBLE_EQ(alert->alertBackScalable_mc->height(), backHeight + row.extra);
        EXPECT_DOUBLE_EQ(alert->ok_but->y(), buttonsTop);  // the lower edge stays in place
    }
}

TEST_F(AlertSymTest, WrappedLinesCountForTheGrowth) {
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "Bitte bestätigen ";
    alert->setText(lines(1));
    const double textTop = alert->ausgabetext->y();
    alert->setText(longText);
    // The number of lines is read from the field, because where the text wraps depends on the
    // font's measurements. At least seven are needed for any growth to show.
    const int n = alert->ausgabetext->numLines();
    ASSERT_GT(n, 6);
    EXPECT_DOUBLE_EQ(alert->ausgabetext->y(), textTop - (n - 6) * 27.5);
    // Grown, the field shows every line: nothing is left to scroll.
    EXPECT_EQ(alert->ausgabetext->maxScrollV(), 1);
}

// Markup has to appear letter for letter, so a text from elsewhere can't bring in formatting or
// pictures. The font name follows the language that was set before setText.
TEST_F(AlertSymTest, QuestionIsPlainTextInTheLanguageFont) {
    MySharedObject::getInstance().setLanguage("TH");
    alert->setText("<b>note</b> &amp; <img src='x.png'>");
    EXPECT_EQ(alert->ausgabetext->text(), "<b>note</b> &amp; <img src='x.png'>");
    EXPECT_EQ(alert->ausgabetext->getTextFormat().font, "myTH");
    EXPECT_EQ(alert->ausgabetext->getTextFormat().size, 19);
    EXPECT_EQ(alert->ausgabetext->getTextFormat().align, TextFormat::Align::Center);
    EXPECT_EQ(alert->ausgabetext->parent(), alert.get());
    // setText puts a new field in, so a count above six would mean the previous one had been left
    // behind.
    EXPECT_EQ(alert->numChildren(), 6);  // the old question field is gone
}

TEST_F(AlertSymTest, TheQuestionIsNotTraced) {
    // The therapist question carries the consent code.
    alert->setText("Erlaube Update? \n\n 1a2 b3c 4d5");
    EXPECT_FALSE(traced("1a2 b3c 4d5"));
}

TEST_F(AlertSymTest, ChangeLanguageRelabelsInTheLanguageFont) {
    ErrorStrings texts;
    // The texts are given by column, first the keys and then one list per language. The second
    // argument names the columns and the third gives the kind of each row.
    texts.speicherAlleKnotenArray({{"OK", "Cancel", "No"}, {"OK", "Abbrechen", "Nein"}, {"好", "取消", "否"}},
                                  {"KEY", "GE", "ZH"}, {"GuiText", "GuiText", "GuiText"});
    texts.setLanguage("ZH");
    alert->changeLanguage(&texts);
    EXPECT_TRUE(traced("changelan: ZH"));
    // The dialog keeps the pointer it was given and makes no copy, so the texts have to live as
    // long as the dialog uses them.
    EXPECT_EQ(alert->texts(), &texts);
    EXPECT_EQ(alert->cancel_but->label->text(), "取消");
    EXPECT_EQ(alert->no_but->label->getTextFormat().font, "myZH");
    EXPECT_EQ(alert->ok_but->label->parent(), alert->ok_but.get());
    EXPECT_EQ(alert->ausgabetext->getTextFormat().font, "myZH");

    texts.setLanguage("GE");
    alert->changeLanguage(&texts);
    EXPECT_EQ(alert->cancel_but->label->text(), "Abbrechen");
    // The maker remembers the font of the first field it swapped into Chinese (the
    // question's) and gives it back to every field it swaps out again.
    EXPECT_EQ(alert->cancel_but->label->getTextFormat().font, "AvenirHeavy");
    EXPECT_EQ(alert->cancel_but->numChildren(), 1);  // one label, the old one removed

    // A relabelled button still takes the tap.
    ask("MivraBluetoothAbschalten", true, true, false, "BLESTOP_OK", "BLESTOP_CANCEL", "");
    // The labels were replaced by the language changes, so this tap also shows that the new label
    // doesn't keep the press from its button.
    tapOn(*alert->cancel_but);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].value, "BLESTOP_CANCEL");
}

TEST_F(AlertSymTest, ShowPutsTheDialogOnTopOfItsParent) {
    // Added after the dialog and therefore above it, so show() really has to move the dialog to
    // the last place.
    stage->addChild(std::make_shared<Sprite>());
    alert->show();
    EXPECT_TRUE(alert->visible());
    EXPECT_EQ(stage->getChildIndex(alert.get()), stage->numChildren() - 1);
}

TEST_F(AlertSymTest, ARemovedDialogAnswersOkWithoutCrashing) {
    ask("Update OK!", true, false, false, "DONE", "", "");
    tapOn(*alert->ok_but);
    // The receiver throws the dialog away while it handles the answer.
    std::weak_ptr<alert_sym> weak = alert;
    // This listener gives up both owners while the dialog is still sending its signal, so the
    // dialog has to survive until its handler has returned.
    alert->signal.add([this](const std::string&, const Value&) {
        stage->removeChild(alert);
        alert.reset();
    });
    advance(200);
    EXPECT_EQ(answers.size(), 1u);
    // Once the call is over nothing may hold the dialog any longer, neither the timer nor a
    // button's handler.
    EXPECT_TRUE(weak.expired());
}

TEST_F(AlertSymTest, AButtonKeptAfterTheDialogIsGoneAnswersNothing) {
    auto ok = alert->ok_but;
    stage->removeChild(alert);
    alert.reset();
    // The button has left the stage together with the dialog, so the tap is sent to it directly,
    // without the hit test. The 500 ms that follow are longer than the OK delay and would reveal a
    // late answer.
    ok->dispatchTap();
    advance(500);
    EXPECT_TRUE(answers.empty());
}

TEST_F(AlertSymTest, RendersPanelQuestionAndButtons) {
    ask("Programm wirklich beenden?", true, false, true, "PROGRAMMENDE_OK", "", "PROGRAMMENDE_NO");
    const QImage image = render::stage(*stage, QSize(480, 800));
    ASSERT_EQ(image.size(), QSize(480, 800));
    auto at = [&](QPointF p) { return image.pixelColor(p.toPoint()); };

    // The veil darkens the screens around the panel.
    EXPECT_LT(at({10, 10}).lightness(), QColor(0xF4F7F8).lightness() - 40);
    // The panel is white where nothing lies on it.
    const auto& panel = *alert->alertBackScalable_mc;
    EXPECT_EQ(at({panel.x() + 8, panel.y() + panel.height() / 2}), QColor(0xFFFFFF));
    // The primary OK button is filled teal; No is outlined on white.
    const QRectF ok = alert->ok_but->bounds();
    EXPECT_EQ(at({ok.left() + 6, ok.top() + 10}), QColor(0x0F766E));
    EXPECT_EQ(at({alert->no_but->bounds().left() + 6, alert->no_but->bounds().top() + 10}), QColor(0xFFFFFF));
    // The question is drawn: dark pixels in the text's first line.
    const QRectF text = alert->ausgabetext->bounds();
    // Counts dark pixels in a strip 28 pixels high at the top of the text. A minimum count
    // replaces a comparison with a stored picture, so small differences in font drawing don't fail
    // the test.
    int dark = 0;
    for (int y = int(text.top()); y < int(text.top()) + 28; ++y)
        for (int x = int(text.left()); x < int(text.right()); ++x)
            if (image.pixelColor(x, y).lightness() < 100) ++dark;
    EXPECT_GT(dark, 50);
}

TEST_F(AlertSymTest, RegisteredByClassName) {
    registerCoreSymbols();
    // The second call is deliberate: registering again has to leave the names usable.
    registerCoreSymbols();
    for (const char* name : {"alert_sym", "naviButtonOk_sym", "naviButtonCancel_sym", "naviButtonNo_sym"})
        EXPECT_TRUE(SymbolRegistry::instance().has(name)) << name;
    EXPECT_NE(SymbolRegistry::instance().create<alert_sym>("alert_sym"), nullptr);
}

}  // namespace
}  // namespace mivra
