// The end-of-programme feedback: its texts, its OK and its sound.

#include <gtest/gtest.h>

#include "platform/sound_player.h"
#include "screens/kontakt_sym.h"
#include "screens/prnr_feedback_sym.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

// Checks the notice shown when a programme ends. Calling init fills its texts from the table and
// the stored programme string, shows it and, when asked, starts a sound; a tap on OK hides it,
// stops the sound and signals CLOSE. Signals are collected in `sent` as channel, key and value,
// and started sounds in `player`, so the tests read both after the taps.
class FeedbackTest : public test::ScreensTest {
protected:
    FeedbackTest() {
        fillTexts({"Feedback", "Das letzte verwendete Programm war", "Weiter"});
        MySharedObject::getInstance().savedValue();
        stage->addChild(notice);
        notice->signal.add([this](const std::string& channel, const Value& v) {
            EXPECT_FALSE(notice->visible());  // hidden before anyone hears of it
            sent.push_back(channel + " " + v.get("key").asText() + " " + v.get("value").asText());
        });
    }
    ~FeedbackTest() override { platform::SoundPlayer::reset(); }

    // Declared before `notice`, so the recording player is already in place when the notice is
    // built. The destructor resets it, because it is set for the whole process and not for one
    // test.
    platform::RecordingSoundPlayer& player = platform::SoundPlayer::use<platform::RecordingSoundPlayer>();
    std::shared_ptr<prnrFeedback_sym> notice = std::make_shared<prnrFeedback_sym>();
    std::vector<std::string> sent;
};

TEST_F(FeedbackTest, ShowsTheLastProgrammesLabelAndClosesOnOk) {
    struct Case { const char* stored; const char* line; };
    // The line is the part between the first and second slash: "3/Tag/Nacht" gives "Tag". Without
    // a slash, as in "7", it stays empty, but the heading and its line break remain.
    const Case cases[] = {{"12/Schlaf", "Schlaf"}, {"3/Tag/Nacht", "Tag"}, {"7", ""}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        MySharedObject::getInstance().setProgrammString(c.stored);
        notice->init(&texts);
        EXPECT_TRUE(notice->visible());
        EXPECT_EQ(notice->prnrFeedbackTitel_tf()->text(), "de:Feedback");
        EXPECT_EQ(notice->prnrFeedback_tf()->text(), std::string("de:Das letzte verwendete Programm war:\n") + c.line);
        EXPECT_EQ(notice->OK_but()->label()->text(), "de:Weiter");
    }
    notice->OK_but()->dispatchTap();  // one handler after four fills
    EXPECT_EQ(sent, std::vector<std::string>{"ForMain prnrFeedback CLOSE"});
    EXPECT_TRUE(player.plays().empty());  // no sound asked for
    EXPECT_TRUE(traced("OK_but"));
}

TEST_F(FeedbackTest, TheSoundStartsWithTheNoticeAndStopsOnOkOrWhenLeft) {
    notice->init(&texts, true);
    ASSERT_EQ(player.plays().size(), 1u);
    EXPECT_EQ(player.plays()[0].path, notice->soundPath());
    EXPECT_EQ(player.plays()[0].startMs, 0);
    EXPECT_TRUE(notice->soundPlaying());
    notice->OK_but()->dispatchTap();
    EXPECT_TRUE(player.plays()[0].stopped);
    EXPECT_EQ(player.playingCount(), 0);

    notice->init(&texts, true);
    // This one replaces the running sound: plays()[1] is stopped and the third entry is the one
    // still playing.
    notice->init(&texts, true);  // a second notice while the first sound plays
    ASSERT_EQ(player.plays().size(), 3u);
    EXPECT_TRUE(player.plays()[1].stopped);
    EXPECT_EQ(player.playingCount(), 1);

    notice->setVisible(false);  // the controller leaves it (back key)
    // The notice was hidden without a tap, so the sound is ended by an explicit call. The second
    // call finds nothing playing and must change nothing.
    notice->stopSound();
    notice->stopSound();
    EXPECT_EQ(player.playingCount(), 0);
    EXPECT_EQ(sent.size(), 1u);  // only the OK sent anything
}

}  // namespace
}  // namespace mivra
