// The settings screen and the settings dialog with its store facade.

#include <gtest/gtest.h>

#include "screens/kvt_shared_object_sprite.h"
#include "screens/list_widgets.h"
#include "screens/touchlist/touch_list_item_renderer.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

// Drives the settings dialog and the config screen inside it by taps, then checks labels, stored
// values and answers; the list widgets are tested at the end. Records from the screen pass through
// the dialog's signal into `sent` and `records`, while plain messages from both senders go into
// `messages`. A chosen language changes the text table at once but reaches MySharedObject later,
// on exit or on the next opening when none is stored. The keys include the language codes GE and
// EN, because the list takes its row labels from the same table.
const std::vector<std::string> kKeys = {"Einstellungen Titel", "Anwahl Sprache", "Neuen Mivra suchen",
                                        "Update aktivieren", "No Connection!", "Sound ausschalten",
                                        "Sound einschalten", "Notification ausschalten", "Notification einschalten",
                                        "GE", "EN"};

// Holds the dialog on a stage with German as the current language. The listeners are attached
// before the dialog is first opened, so the records sent by the opening are collected too; tests
// that care only about later answers clear `sent` first.
class SettingsTest : public test::ScreensTest {
protected:
    SettingsTest() {
        fillTexts(kKeys, "GE");
        dialog = std::make_shared<kvtSharedObject_sprite>();
        stage->addChild(dialog);
        dialog->setErrorStrings(&texts);
        dialog->signal.add([this](const std::string& ch, const Value& rec) {
            sent.push_back(ch + " " + rec.get("key").asText() + " " + rec.get("value").asText());
            records.push_back(rec);
        });
        dialog->sender.messageChanged.add([this](const std::string& m) { messages.push_back(m); });
        // The prefix tells the screen's messages from the dialog's, since both can send the same
        // word into this one list.
        config()->sender.messageChanged.add([this](const std::string& m) { messages.push_back("screen " + m); });
    }
    config_sym* config() const { return dialog->config_mc().get(); }
    void tap(const std::shared_ptr<DisplayObject>& obj) { obj->dispatchTap(); }
    // Presses the middle of row i through the stage, so the list's own hit handling is tested and
    // not just its handler. The list starts at 40, 116 and the press lies at nine tenths of its
    // width; with rows of 65, row 1 is pressed at y 116 + 65 * 1.5 = 213.5. This holds only while
    // the list is not scrolled.
    void chooseRow(int i) {
        advance(TouchList::kTickMs * 10);  // let the list settle
        const double x = 40 + 0.9 * myList_sym::kWidth, y = 116 + myList_sym::kRowHeight * (i + 0.5);
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
    // Gives the index of the first marked row, or -1 when no row is marked. The cast relies on the
    // list's rows being TouchListItemRenderer objects.
    int markedRow() const {
        const auto& rows = config()->myList_mc()->touchList()->rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (static_cast<TouchListItemRenderer*>(rows[i].get())->marked()) return static_cast<int>(i);
        return -1;
    }

    std::shared_ptr<kvtSharedObject_sprite> dialog;
    std::vector<std::string> sent;
    std::vector<Value> records;
    std::vector<std::string> messages;
};

// Both the dialog and its screen start hidden, and one opening shows both, sets the app status and
// sends a single OPEN record.
TEST_F(SettingsTest, OpeningRefreshesLabelsListAndStatus) {
    EXPECT_FALSE(dialog->visible());
    EXPECT_FALSE(config()->visible());
    dialog->openSODialog();
    EXPECT_TRUE(dialog->visible() && config()->visible());
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::EINSTELLUNGENOPEN);
    EXPECT_EQ(sent, (std::vector<std::string>{"config_sym CONFIG OPEN"}));
    EXPECT_EQ(config()->titel_txt()->text(), "de:Einstellungen Titel");
    EXPECT_EQ(config()->sprachen_txt()->text(), "de:Anwahl Sprache");
    EXPECT_EQ(config()->neuenMivra_btn()->lblChkBox()->text(), "de:Neuen Mivra suchen");
    EXPECT_EQ(config()->updateBtn()->btnText()->text(), "de:No Connection!");  // socket not yet up
    EXPECT_EQ(config()->language, "GE");
    const auto& rows = config()->myList_mc()->touchList()->rows();
    ASSERT_EQ(rows.size(), 2u);
    // Rows show the table's text for the language code, here the German text of the key "EN", and
    // not the bare code.
    EXPECT_EQ(rows[1]->data().asText(), "de:EN");
    EXPECT_EQ(markedRow(), 0);
}

// A security error is labelled like a working connection; the other three failing or unready
// states give the no-connection label. The flags are refreshed by hand after each status change.
TEST_F(SettingsTest, UpdateLabelFollowsTheSocketStatus) {
    struct Row { const std::string& status; const char* label; };
    const Row rows[] = {{Stati::CLOSED, "de:No Connection!"},        {Stati::NEWNOINIT, "de:No Connection!"},
                        {Stati::IOERROR, "de:No Connection!"},       {Stati::SECURITYERROR, "de:Update aktivieren"},
                        {Stati::CONNECTED, "de:Update aktivieren"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.status);
        Stati::getInstance().setSocketStatus(r.status);
        config()->aktualisiereFlags();
        EXPECT_EQ(config()->updateBtn()->btnText()->text(), r.label);
    }
    // The socket status is still CONNECTED from the last row of the table. The call therefore
    // changes the label against the status and leaves the button visible, and buttonsSichtbar
    // brings the label back.
    config()->buttonsUnsichtbar();
    EXPECT_EQ(config()->updateBtn()->btnText()->text(), "de:No Connection!");
    EXPECT_TRUE(config()->updateBtn()->visible());
    config()->buttonsSichtbar();
    EXPECT_EQ(config()->updateBtn()->btnText()->text(), "de:Update aktivieren");
}

TEST_F(SettingsTest, ChoosingALanguageRelabelsThenAnswers) {
    dialog->openSODialog();
    sent.clear();
    chooseRow(1);
    // The choice refreshes the screen as an opening does, so OPEN is sent again, ahead of the
    // language answer. By the time SPRACHE arrives the labels are already in the new language.
    EXPECT_EQ(sent, (std::vector<std::string>{"config_sym CONFIG OPEN", "config_sym SPRACHE EN"}));
    EXPECT_EQ(texts.getLanguage(), "EN");
    EXPECT_EQ(config()->titel_txt()->text(), "en:Einstellungen Titel");
    EXPECT_EQ(markedRow(), 1);
    // The rebuilt rows carry their language codes as names.
    const auto& rows = config()->myList_mc()->touchList()->rows();
    ASSERT_GE(rows.size(), 2u);
    // The name belongs to DisplayObject, so the row is cast to that type; the result is used
    // unchecked and relies on each row being a display object.
    EXPECT_EQ(dynamic_cast<DisplayObject*>(rows[1].get())->name(), "EN");
    EXPECT_FALSE(MySharedObject::getInstance().language().has_value());  // stored only on leaving

    sent.clear();
    chooseRow(1);  // the marked language again: the same answers
    EXPECT_EQ(sent, (std::vector<std::string>{"config_sym CONFIG OPEN", "config_sym SPRACHE EN"}));
}

TEST_F(SettingsTest, TogglesStoreAndAnswer) {
    dialog->openSODialog();
    sent.clear();
    // The starting value is read and not assumed, so the test holds for either default.
    const bool sound = MySharedObject::getInstance().sound();
    tap(config()->soundOnOff_btn());
    EXPECT_EQ(MySharedObject::getInstance().sound(), !sound);
    // The answer names the new state, while the label offers the opposite action: with sound on
    // before the tap, SOUND_OFF is sent and the button then reads "Sound einschalten".
    EXPECT_EQ(sent.back(), std::string("config_sym CONFIG ") + (sound ? "SOUND_OFF" : "SOUND_ON"));
    EXPECT_EQ(config()->soundOnOff_btn()->btnText()->text(),
              sound ? "de:Sound einschalten" : "de:Sound ausschalten");

    const bool note = MySharedObject::getInstance().notification();
    // Two taps bring the setting back to where it was. Unlike the sound button, this one sends the
    // same word both times, so a listener has to read the new state from the store.
    tap(config()->notificationOnOff_btn());
    tap(config()->notificationOnOff_btn());
    EXPECT_EQ(MySharedObject::getInstance().notification(), note);
    EXPECT_EQ(sent[sent.size() - 1], "config_sym CONFIG NOTIFICATION");
    EXPECT_EQ(sent[sent.size() - 2], "config_sym CONFIG NOTIFICATION");
}

TEST_F(SettingsTest, TheSwitchesShowHowTheSettingsStandAndTheClearButtonIsLabelled) {
    dialog->openSODialog();
    auto& so = MySharedObject::getInstance();
    EXPECT_EQ(config()->soundOnOff_btn()->switchState(), so.sound());
    EXPECT_EQ(config()->notificationOnOff_btn()->switchState(), so.notification());
    // Flips both settings, so the switches are compared with the store in each of their two
    // positions.
    tap(config()->soundOnOff_btn());
    tap(config()->notificationOnOff_btn());
    EXPECT_EQ(config()->soundOnOff_btn()->switchState(), so.sound());
    EXPECT_EQ(config()->notificationOnOff_btn()->switchState(), so.notification());
    // Only the toggles carry a switch.
    EXPECT_EQ(config()->updateBtn()->switchState(), std::nullopt);
    EXPECT_EQ(dialog->clearLabel()->text(), "Einstellungen l\u00f6schen");  // no text of that key here
}

TEST_F(SettingsTest, UpdateAndSearchButtons) {
    dialog->openSODialog();
    // The button still works under its no-connection label: the tap sets the app status and asks
    // for the version check.
    tap(config()->updateBtn());  // labelled "No Connection!"
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::EINSTELLUNGENUPDATE);
    EXPECT_EQ(sent.back(), "config_sym CONFIG CHECKOUTVERSION");
    tap(config()->neuenMivra_btn());
    tap(dialog->clearBtn());
    // The search button and the clear button announce the same word, one through the screen's
    // sender and one through the dialog's, in the order of the taps.
    EXPECT_EQ(messages, (std::vector<std::string>{"screen SO_CLEAR_PRE", "SO_CLEAR_PRE"}));
}

// Needs no stage or fixture, because fontFor is called without a list. Several codes share a font,
// and the empty code gets the same one as German.
TEST(MyListTest, RowFontFollowsTheLanguage) {
    struct Row { const char* code; const char* font; };
    const Row rows[] = {{"ZH", "myZH"}, {"CH", "myZH"}, {"JA", "myZH"}, {"KO", "myKO"},
                        {"HE", "myTH"}, {"TH", "myTH"}, {"GE", "Avenir_Next"}, {"", "Avenir_Next"}};
    for (const auto& r : rows) EXPECT_EQ(myList_sym::fontFor(r.code), r.font) << r.code;
}

TEST_F(SettingsTest, TheMarkedLanguageIsInSightWhenTheListOpens) {
    // Fourteen rows of 65 in a view of 260: a mark below the fourth row needs scrolling.
    auto list = std::make_shared<myList_sym>();
    stage->addChild(list);
    std::vector<std::string> names;
    for (int i = 0; i < 14; ++i) names.push_back("language " + std::to_string(i));
    for (int n : {0, 5, 13}) {
        SCOPED_TRACE(n);
        list->setData(names, "GE");
        list->select(n);
        const auto& touch = list->touchList();
        // Where row n starts within the view; the scroll offset is zero or negative. For row 13
        // the start is 13 * 65 = 845 before scrolling, so the offset must be -650 to put it at 195
        // and its end exactly at 260.
        const double top = n * myList_sym::kRowHeight + touch->scrollOffset();
        EXPECT_GE(top, 0);
        EXPECT_LE(top + myList_sym::kRowHeight, myList_sym::kHeight);
        // Never scrolled past either end.
        EXPECT_LE(touch->scrollOffset(), 0);
        // The lowest offset allowed is 260 - 14 * 65 = -650, where the last row touches the bottom
        // of the view.
        EXPECT_GE(touch->scrollOffset(), myList_sym::kHeight - 14 * myList_sym::kRowHeight);
    }
}

// Follows one choice through each way of leaving. A backup before the first opening and a plain
// close store nothing, the next opening stores the screen's language if none is stored, and the
// exit button stores at once.
TEST_F(SettingsTest, ExitStoresTheLanguageShownOtherWaysStoreNothing) {
    dialog->backupSO();  // never opened
    EXPECT_FALSE(MySharedObject::getInstance().language().has_value());
    dialog->openSODialog();
    chooseRow(1);
    dialog->closeSODialog();
    EXPECT_FALSE(MySharedObject::getInstance().language().has_value());
    dialog->openSODialog();  // nothing stored yet: the screen's language is stored now
    EXPECT_EQ(MySharedObject::getInstance().language(), "EN");

    // Puts a language into the store that differs from the one shown, so the opening has to choose
    // between them.
    MySharedObject::getInstance().setLanguage("GE");
    dialog->openSODialog();  // a stored language wins
    EXPECT_EQ(texts.getLanguage(), "GE");
    chooseRow(1);
    sent.clear();
    tap(dialog->exitBtn());
    EXPECT_FALSE(dialog->visible());
    EXPECT_FALSE(config()->visible());
    EXPECT_EQ(MySharedObject::getInstance().language(), "EN");
    // The exit sends one record of its own under the dialog's channel, with no further record from
    // the screen.
    EXPECT_EQ(sent, (std::vector<std::string>{"kvtSharedObject EXITHANDLER SO_EXIT"}));
}

TEST_F(SettingsTest, DisclaimerSetsBeginnerAndBackupKeepsIt) {
    // The stored flag is the reverse of the argument: a disclaimer of false makes the user a
    // beginner, in the store and in the screen's own copy.
    dialog->setDisclaimer(false);
    EXPECT_FALSE(dialog->getDisclaimer());
    EXPECT_TRUE(MySharedObject::getInstance().beginner());
    EXPECT_TRUE(config()->begin);
    dialog->backupSO();
    EXPECT_TRUE(MySharedObject::getInstance().beginner());
}

TEST_F(SettingsTest, GridIsStoredAsItIsAcrossBackups) {
    EXPECT_FALSE(dialog->getGrid());
    // Takes no value and switches the grid on from its initial off. After two backups the store,
    // the dialog and the screen must still agree.
    dialog->setGrid();
    dialog->backupSO();
    dialog->backupSO();
    EXPECT_TRUE(MySharedObject::getInstance().grid());
    EXPECT_TRUE(dialog->getGrid());
    EXPECT_TRUE(config()->grid);
}

// Clearing resets the device address but keeps the language, hides the dialog and reports
// SO_CLEAR.
TEST_F(SettingsTest, ClearDropsDeviceSettingsKeepsTheLanguageAndReports) {
    MySharedObject::getInstance().setLanguage("EN");
    dialog->setAddress("AA:BB:CC:DD:EE:FF");
    dialog->openSODialog();
    dialog->clearSO();
    EXPECT_EQ(dialog->getAddress(), "00:00:00:00:00:00");
    EXPECT_EQ(dialog->getOnlyLanguage(), "EN");
    EXPECT_FALSE(dialog->visible());
    EXPECT_TRUE(config()->visible());  // only the dialog is hidden
    EXPECT_EQ(messages.back(), "SO_CLEAR");
    // Stati holds the settings status too, so it has to match the shared object again after the
    // clearing.
    EXPECT_EQ(Stati::getInstance().soStatus(), MySharedObject::getInstance().SO());
}

TEST_F(SettingsTest, ScreenAnswersPassThroughInOrderAsTheSameRecord) {
    Value screenRecord;
    // Keeps just the latest record from the screen. After the tap that is the update answer, which
    // is compared with records[1], the second one the dialog passed on.
    config()->signal.add([&](const std::string&, const Value& r) { screenRecord = r; });
    dialog->openSODialog();
    tap(config()->updateBtn());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(sent[0], "config_sym CONFIG OPEN");
    EXPECT_EQ(sent[1], "config_sym CONFIG CHECKOUTVERSION");
    EXPECT_TRUE(records[1].sameAs(screenRecord));
}

}  // namespace
}  // namespace mivra

namespace mivra {
namespace {

// Uses the fixture for its stage and fresh state; the text table stays unfilled, since these lists
// are given their texts directly.
class ListWidgetsTest : public test::ScreensTest {};

TEST_F(ListWidgetsTest, TextListNarrowsByFirstLetterAndColumnKeepsUsedLetters) {
    // This local list hides the fixture's text table of the same name within the test.
    auto texts = std::make_shared<myList_config_sym>();
    auto column = std::make_shared<myList_filter_sym>();
    stage->addChild(texts);
    stage->addChild(column);
    EXPECT_EQ(column->rowTexts().size(), 28u);  // "*", A..Z, "*"
    const std::vector<std::string> names = {"Berlin", "bonn", "Aachen", "Zug"};
    texts->setData(names);
    EXPECT_EQ(texts->touchList()->length(), 4);
    EXPECT_EQ(texts->touchList()->scrollListHeight(), 4 * myList_config_sym::kRowHeight);
    // Upper and lower case count as the same letter: "B" finds both "Berlin" and "bonn", and "a"
    // below finds "Aachen". A star brings the whole list back.
    texts->filterList("B");
    EXPECT_EQ(texts->touchList()->length(), 2);
    texts->filterList("a");
    // A filtered row keeps its index from the full data, so a choice still points at the right
    // entry: "Aachen" is the first row shown but has index 2.
    EXPECT_EQ(texts->touchList()->rows()[0]->index(), 2);  // "Aachen", at its place in the whole list
    texts->filterList("*");
    EXPECT_EQ(texts->touchList()->length(), 4);
    column->maskList(names);
    // "Berlin" and "bonn" share one B, and the letters stay in alphabetical order whatever the
    // order of the names. The stars at both ends remain.
    EXPECT_EQ(column->rowTexts(), (std::vector<std::string>{"*", "A", "B", "Z", "*"}));
    // The two star rows take 50 each and the three letters 60 each, 280 in all.
    EXPECT_EQ(column->touchList()->scrollListHeight(), 2 * 50 + 3 * 60);
}

}  // namespace
}  // namespace mivra
