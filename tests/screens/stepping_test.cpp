// The step-loading overlay (progress and the stop question) and the therapist panel.

#include <gtest/gtest.h>

#include "core/alert_sym.h"
#include "core/app_events.h"
#include "screens/stepping_sym.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

// Tests the overlay shown while steps are loaded and the panel with the therapist's button. The
// overlay counts finished steps on its bar and puts its stop question through the shared alert,
// whose answers are collected in `answers`. setRoot hands it the alert and the text table, and its
// labels are filled from then on. The overlay does not hide itself on a stop answer, but the end
// of the stepping does hide it.
class SteppingTest : public test::ScreensTest {
protected:
    SteppingTest() {
        fillTexts({"ProgLoad", "Stop", "StopSequenz", "Therapeuten btn", "No Connection!"});
        stage->addChild(overlay);
        stage->addChild(alert);
        alert->setSignalReceiver("FromKvtSocket");
        alert->signal.add([this](const std::string&, const Value& v) { answers.push_back(v.get("value").asText()); });
        overlay->setRoot(alert.get(), &texts);
    }
    std::shared_ptr<stepping_sym> overlay = std::make_shared<stepping_sym>();
    std::shared_ptr<alert_sym> alert = std::make_shared<alert_sym>();
    std::vector<std::string> answers;
};

TEST_F(SteppingTest, TheBarCountsTheStepsDone) {
    EXPECT_FALSE(overlay->visible());
    EXPECT_EQ(overlay->hinweis_txt()->text(), "de:ProgLoad");
    EXPECT_EQ(overlay->stopStep_btn()->label()->text(), "de:Stop");
    overlay->startStepping(4);
    EXPECT_TRUE(overlay->visible());
    EXPECT_EQ(overlay->stepBalken_pb()->value(), 0);
    EXPECT_EQ(overlay->stepBalken_pb()->maximum(), 4);
    // The argument is the step now starting, counted from 1, so stepping(3) shows 2 of 4. The bar
    // becomes full only with steppingEnde.
    for (int k = 1; k <= 4; ++k) {
        overlay->stepping(k);
        EXPECT_EQ(overlay->stepBalken_pb()->value(), k - 1);  // the step being written is not done yet
    }
    overlay->steppingEnde(4);
    EXPECT_EQ(overlay->stepBalken_pb()->value(), 4);
    EXPECT_FALSE(overlay->visible());
}

TEST_F(SteppingTest, StopAsksWithOkAndNoAndOneOkGivesOneStopWord) {
    overlay->startStepping(3);
    overlay->stopStep_btn()->dispatchTap();
    overlay->stopStep_btn()->dispatchTap();  // again while the question is open
    EXPECT_TRUE(alert->visible());
    EXPECT_TRUE(alert->ok_but->visible());
    EXPECT_TRUE(alert->no_but->visible());
    EXPECT_FALSE(alert->cancel_but->visible());
    EXPECT_EQ(alert->ausgabetext->text(), "de:StopSequenz");
    // The alert sends the word held for the button that was tapped. Only OK has one here, so a No
    // is answered with an empty string.
    EXPECT_EQ(alert->NOTEOK, "StopStep");
    EXPECT_EQ(alert->CANCEL, "");
    EXPECT_EQ(alert->NOTENOK, "");

    alert->no_but->dispatchTap();
    EXPECT_EQ(answers, std::vector<std::string>{""});  // an empty answer, which no one acts on
    EXPECT_TRUE(overlay->visible());

    // After a No the question can be asked again, and this time it is confirmed.
    overlay->stopStep_btn()->dispatchTap();
    alert->ok_but->dispatchTap();
    // Leaves time for a late second answer; the list must still hold one stop word after the empty
    // one.
    advance(300);
    EXPECT_EQ(answers, (std::vector<std::string>{"", "StopStep"}));
    EXPECT_TRUE(overlay->visible());  // the controller hides it
}

TEST_F(SteppingTest, TheTherapistPanelOffersItsButtonOnlyWhileConnected) {
    auto panel = std::make_shared<therapeuthenTan_sym>();
    stage->addChild(panel);
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(panel->therapeuthenTan_btn()->visible());
    EXPECT_TRUE(panel->hinweis_txt()->visible());
    EXPECT_EQ(panel->hinweis_txt()->text(), "");

    panel->setErrorStrings(&texts);
    // The heading is set as given, whereas the button and the hint take their texts from the
    // table.
    panel->setLabel("Therapeuten-Zugang");
    EXPECT_EQ(panel->label_txt()->text(), "Therapeuten-Zugang");
    EXPECT_EQ(panel->therapeuthenTan_btn()->label()->text(), "de:Therapeuten btn");
    EXPECT_EQ(panel->hinweis_txt()->text(), "de:No Connection!");
    EXPECT_FALSE(panel->therapeuthenTan_btn()->visible());  // kept as it was

    std::vector<std::string> words;
    // Listens on the stage and not on the panel, so the event has to travel up from the button to
    // be seen.
    stage->addEventListener(MeinStringEvent::ERGEBNIS_OK, this,
                            [&](Event& e) { words.push_back(static_cast<MeinStringEvent&>(e).data); });
    panel->setVisible(true);
    // One point inside the button in stage coordinates, used for both presses. The panel does not
    // move in between, so the same press first finds nothing and later finds the button.
    const QPointF b = panel->therapeuthenTan_btn()->localToGlobal(QPointF(180, 32));
    stage->pointerDown(b.x(), b.y());  // no connection: the button cannot be tapped
    stage->pointerUp(b.x(), b.y());
    EXPECT_TRUE(words.empty());

    panel->connection(true);
    EXPECT_TRUE(panel->therapeuthenTan_btn()->visible());
    EXPECT_FALSE(panel->hinweis_txt()->visible());
    stage->pointerDown(b.x(), b.y());
    stage->pointerUp(b.x(), b.y());
    EXPECT_EQ(words, std::vector<std::string>{"CONFIG_ERLAUBE"});

    // Losing the connection swaps the two back: the button goes and the hint returns.
    panel->connection(false);
    EXPECT_FALSE(panel->therapeuthenTan_btn()->visible());
    EXPECT_TRUE(panel->hinweis_txt()->visible());
}

}  // namespace
}  // namespace mivra
