// The running button: halt, continue and stop against a simulated device, a tap while a
// command is out, the stop/leave control, the visibility rule, the ring colour, and the
// background notifications with their actions.

#include "runtime/display/display_events.h"
#include "screens/dauer.h"
#include "service_fixture.h"

namespace mivra::test {
namespace {

using H = service_sym_handler;

class RunningTest : public ServiceTest {
protected:
    // Adds one for each matching code after from. The codes used here are 3 for a reading, 7 for
    // stop, 8 for halt and 9 for continue.
    int received(int code, std::size_t from) const {
        int n = 0;
        for (int c : codesFrom(*devA, from)) n += c == code;
        return n;
    }
    // Sends the click straight to the object, so its position on the screen plays no part.
    void tap(DisplayObject& o) { o.dispatchEvent(MouseEvent(MouseEvent::CLICK, 0, 0, 0, 0)); }
    const std::vector<platform::PostedNotification>& posted() { return notifications().posted(); }
};

TEST_F(RunningTest, TapsHaltAndContinueAndTheStopReleasesTheButton) {
    connect({kA});
    auto b = run(kSchlaf);
    ASSERT_TRUE(b->pulsing());
    // Taken anew before each step, so each expectation of one command refers to that step alone.
    std::size_t from = devA->commandCodes().size();
    tap(*b);
    advance(500);
    EXPECT_EQ(received(8, from), 1);
    EXPECT_EQ(Stati::getInstance().progStatus(), Stati::PAUSEOK);
    EXPECT_TRUE(screen->halted_bol);
    EXPECT_TRUE(b->exit_mc()->visible());
    EXPECT_TRUE(b->isClickable);

    from = devA->commandCodes().size();
    tap(*b);
    advance(500);
    EXPECT_EQ(received(9, from), 1);
    EXPECT_EQ(Stati::getInstance().progStatus(), Stati::PLAYOK);
    EXPECT_FALSE(screen->halted_bol);
    EXPECT_FALSE(b->exit_mc()->visible());

    from = devA->commandCodes().size();
    // The stop ends in STOPOK and moves the button to lastPending_mc. From then on the screen must
    // not react to its taps.
    screen->interpretString(Value(service_sym::WORD_EXIT));
    advance(500);
    EXPECT_EQ(received(7, from), 1);
    EXPECT_EQ(Stati::getInstance().progStatus(), Stati::STOPOK);
    EXPECT_FALSE(screen->buttonExists);
    EXPECT_EQ(screen->lastPending_mc, b);
    EXPECT_FALSE(screen->backService_mc->visible());
    from = devA->commandCodes().size();
    tap(*b);  // released: a tap is no longer the screen's
    advance(500);
    EXPECT_EQ(received(8, from), 0);
}

TEST_F(RunningTest, AStopFromHaltedTakesTheXMarkAwayWithTheRelease) {
    connect({kA});
    auto b = run(kSchlaf);
    // Halting first is what makes the X mark visible; a stop out of the running state would not
    // show whether the release hides it.
    tap(*b);
    advance(500);
    ASSERT_TRUE(b->exit_mc()->visible());
    screen->interpretString(Value(service_sym::WORD_EXIT));
    advance(500);
    EXPECT_FALSE(screen->buttonExists);
    // A mark left on the greyed button would ask to end a programme that no longer runs.
    EXPECT_FALSE(b->exit_mc()->visible());
}

TEST_F(RunningTest, ATapWhileACommandIsOutHaltsWithTheNextReadings) {
    connect({kA});
    auto b = run(kSchlaf);
    b->pendingON();
    // A waiting button may not accept taps, so it is made clickable again to let the tap through
    // while the command is still out.
    b->clickableTrue();
    const std::size_t from = devA->commandCodes().size();
    tap(*b);
    // The tap is remembered rather than lost, and the button is locked so that a second tap cannot
    // add to it.
    EXPECT_TRUE(screen->camePendingHalt);
    EXPECT_FALSE(b->isClickable);
    advance(100);
    EXPECT_EQ(received(8, from), 0);
    b->pendingOFF();
    // The remembered halt goes out with these readings and clears its flag, so later readings do
    // not halt again.
    screen->ReadMesswerte();
    advance(1000);
    EXPECT_EQ(received(8, from), 1);
    EXPECT_FALSE(screen->camePendingHalt);
    EXPECT_TRUE(screen->halted_bol);
}

TEST_F(RunningTest, TheStopLeaveControlHaltsAndAsksTheController) {
    connect({kA});
    auto b = run(kSchlaf);
    ASSERT_TRUE(screen->stopVerlassen_btn);
    const std::size_t from = devA->commandCodes().size();
    sent.clear();
    // One tap does two things: it halts the device and asks the controller whether to end. The
    // programme is not stopped until that is answered.
    tap(*screen->stopVerlassen_btn);
    EXPECT_TRUE(screen->alertBoxActive);
    EXPECT_EQ(sentTexts(service_sym::CHANNEL_FROM_SERVICE_SYM).back(), "fromServiceSym|COMMANDO|Exit schlaf_mc");
    advance(500);
    EXPECT_EQ(received(8, from), 1);
    // Halted with the question open, a tap on the button continues nothing.
    const std::size_t after = devA->commandCodes().size();
    // Normally a tap on a halted button continues with code 9. While alertBoxActive is set it must
    // not, or the programme would run on behind the open question.
    tap(*b);
    advance(500);
    EXPECT_EQ(received(9, after), 0);
}

TEST_F(RunningTest, VisibilityRule) {
    store().aktuelleProgrammNr = kSchlaf;
    auto b = button();
    screen->setPendingMC(b);
    // Hiding needs no permission, showing does. Continuing a programme overrides that and also
    // sets PLAYOK.
    screen->setPendingMcVisibleFalse();
    EXPECT_FALSE(b->visible());
    screen->setPendingMcVisibleTrue();
    EXPECT_FALSE(b->visible()) << "no permission yet";
    screen->setProgrammContinue();
    EXPECT_TRUE(b->visible()) << "continue shows it all the same";
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::PLAYOK);
    screen->setPendingVisibleChangeAllowedTrue();
    // Hidden directly, since the continue above already showed it. Only then does the last call
    // prove that the permission has taken effect.
    b->setVisible(false);
    screen->setPendingMcVisibleTrue();
    EXPECT_TRUE(b->visible());
}

TEST_F(RunningTest, RingColourOfTwoContacts) {
    struct Case {
        std::uint32_t a, b, ring;
    };
    // The ring is no average of the two contacts: white and black give BBBBBB and not 7F7F7F, and
    // white with grey stays white. Two equal colours are passed through.
    const Case cases[] = {{0xFFFFFF, 0x000000, 0xBBBBBB}, {0x000000, 0x000000, 0x000000}, {0x808080, 0x808080, 0x808080},
                          {0xFFFFFF, 0x808080, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}};
    for (const auto& c : cases) EXPECT_EQ(service_sym::ringColor(c.a, c.b), c.ring) << std::hex << c.a << " " << c.b;
}

TEST_F(RunningTest, WithoutARunningButtonTheDurationStillStartsTheReadings) {
    connect({kA});
    const std::size_t from = devA->commandCodes().size();
    // The duration has to be stored and the polling started even though there is no button to show
    // them on, and no back control may be created for it.
    screen->setUndStartProgrammDauer(600);
    EXPECT_EQ(screen->_anwendungsDauer, 600);
    advance(6500);
    EXPECT_GE(received(3, from), 1);  // an idle device stops its poll after a reading
    EXPECT_FALSE(screen->backService_mc);
}

TEST_F(RunningTest, EveryFourthReadingInTheBackgroundPostsANotification) {
    connect({kA});
    run(kSchlaf);
    const std::size_t before = posted().size();
    advance(10000);  // foreground readings count nothing
    EXPECT_EQ(posted().size(), before);
    // The counter still stands at its starting value, so the four readings are counted from the
    // change to the background.
    EXPECT_EQ(screen->iii, 1);
    Stati::getInstance().setWindowStatus(Stati::APPBACKGROUND);
    advance(6100);  // three readings
    EXPECT_EQ(posted().size(), before);
    advance(2000);  // the fourth
    ASSERT_EQ(posted().size(), before + 1);
    const auto& n = posted().back();
    // Searching backwards from position 0 tests for a prefix, because the frequency after it
    // depends on the simulated device. Minutes are rounded up, so a run of a few seconds shows 1.
    EXPECT_EQ(n.title.rfind(T("Dauer") + ": 1 " + T("min") + " " + T("Frequenz") + ": ", 0), 0u) << n.title;
    EXPECT_EQ(n.body.rfind(T("Kontakt:") + " " + T("OK"), 0), 0u) << n.body;
}

TEST_F(RunningTest, BackgroundNotificationOfAReadingByHand) {
    Stati::getInstance().setWindowStatus(Stati::APPBACKGROUND);
    settings().setModus(2);
    screen->_anwendungsDauer = 600;
    // Stands for the fourth reading, the one that posts; afterwards the counter is back at 1.
    screen->iii = 4;
    Messwerte a{}, b{};
    // 600 - 470 = 130 seconds, and the minute begun counts, hence 3. Byte 12 is read as a signed
    // value: 200 - 256 = -56.
    a[messwert::kRestzeit] = 470;  // 130 s run: 3 min
    a[messwert::kByte12] = 200;    // shown as -56
    a[messwert::kFrequenz] = 100.5;
    b[messwert::kFrequenz] = 7;
    screen->sendMesswerteAnNotification(a, b, 0xFFFFFF, 0x808080, true);
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted().back().title, T("Dauer") + ": 3 " + T("min") + " " + T("Frequenz") + ": 100.5 " + T("Hz") + " " +
                                          T("Freq_B") + ": 7 " + T("Hz") + " ");
    EXPECT_EQ(posted().back().body, T("Kontakt:") + " " + T("OK") + "  " + " " + T("Fortschritt") + ": -56 %");
    EXPECT_EQ(screen->iii, 1);
}

TEST_F(RunningTest, NotificationActionsReachTheRun) {
    connect({kA});
    auto b = run(kSchlaf);
    std::size_t from = devA->commandCodes().size();
    const std::size_t before = posted().size();
    notifications().fireAction(LocalNotification::PAUSE_IDENTIFIER);
    advance(500);
    EXPECT_EQ(received(8, from), 1);
    // Must hold before back() is used, as there may be no notification to look at.
    ASSERT_GT(posted().size(), before) << "the halt answer posts the new state";
    EXPECT_EQ(posted().back().body, "Pause");
    // The mark set for an action from a notification has to be gone once the halt is answered, so
    // that it does not affect a later one.
    EXPECT_FALSE(screen->gotSteuerungsNotification);

    from = devA->commandCodes().size();
    notifications().fireAction(LocalNotification::WEITER_IDENTIFIER);
    advance(500);
    EXPECT_EQ(received(9, from), 1);

    sent.clear();
    notifications().fireAction(LocalNotification::STOP_IDENTIFIER);
    advance(10);
    // The stop action only asks, with the same message as the stop/leave control, and the running
    // view stays.
    EXPECT_EQ(sentTexts(service_sym::CHANNEL_FROM_SERVICE_SYM).back(), "fromServiceSym|COMMANDO|Exit schlaf_mc");
    EXPECT_TRUE(screen->buttonExists) << "the stop waits for the user's answer";
}

TEST_F(RunningTest, TheTwoDeviceRingLineFindsItsSeparators) {
    // In this language the unit is not plain ASCII and takes several bytes a letter, so the line
    // cannot be divided by counting one byte per character.
    store().getErrorStrings().setLanguage("RU");
    store().aktuelleProgrammNr = kSchlaf;
    auto b = button();
    b->setErrorStrings(&store().getErrorStrings());
    screen->setPendingMC(b);
    // Of these arguments, 10 and 20 return as the frequencies of A and B in the line checked
    // below.
    screen->setRestProgrammDauer(90, 0xFFFFFF, 0xFFFFFF, 10, 20, 40, 50, 0, true, true);
    EXPECT_EQ(b->dauer_mc()->frequenzTxt()->text(), "A: 10 \xD0\x93\xD1\x86 / B: 20 " + T("Hz"));
}

}  // namespace
}  // namespace mivra::test
