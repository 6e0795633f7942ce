/*
 * Builds the settings screen and turns its taps into stored settings and messages. A tap on a
 * toggle flips a value in MySharedObject, relabels from it and then reports; a tap on a language
 * switches the text table and relabels the whole screen. aktualisiereFlags fills the labels and
 * needs setErrorStrings first: without a table it only sets the app status, sends the open message
 * and logs. The language rows and the list of codes share one order, which ties a tapped row to
 * its code.
 */
#include "screens/config_sym.h"

#include <algorithm>

#include "core/error_strings.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "runtime/display/art.h"
#include "runtime/display/display_events.h"
#include "screens/touchlist/list_item_event.h"
#include "screens/touchlist/touch_list_item_renderer.h"

namespace mivra {

namespace {
constexpr double kLeft = 40;
constexpr double kTitleLeft = 72;  // beside the back control (8 + 56) with a gap
constexpr const char* kTag = "57.1 screens_package config_sym";

// Any status not listed here counts as connected, so a further state without a link has to be
// added to this test.
bool noConnection(const std::string& socketStatus) {
    return socketStatus == Stati::CLOSED || socketStatus == Stati::NEWNOINIT || socketStatus == Stati::IOERROR;
}
}  // namespace

// ---- clearExt_sym

clearExt_sym::clearExt_sym() : LabelButton("btnText", kWidth, kHeight, art::ButtonStyle::Secondary, "", 18) {}

// makeShort hands back the field to use from then on, so it is stored as the label before the text
// is set; the text then goes through label(), not through a pointer taken earlier.
void clearExt_sym::setText(const std::string& key, ErrorStrings* texts) {
    if (!texts) return;
    setLabel(maker_.makeShort(*this, label(), texts->getLanguage()));
    label()->setText(texts->getGuiText(key));
}

// The colour is merged into the default format for texts set later and also applied to the text
// already there; with only one of the two, either the present or the next label would keep the old
// colour.
void clearExt_sym::setLook(art::ButtonStyle style) {
    redraw(style);
    TextFormat colour;
    colour.color = art::buttonLabelColor(style);
    label()->setDefaultTextFormat(label()->defaultTextFormat().merged(colour));
    label()->setTextFormat(colour);
}

// The first call turns the button into a row and creates the switch; later calls find switch_ set
// and only redraw track and knob. The switch sits at x 400 - 20 - 52 = 328, and the label gets 400
// - 40 - 52 - 12 = 296 units, which leaves a gap of 12 before it.
void clearExt_sym::showSwitch(bool on) {
    constexpr double kTrackW = 52, kTrackH = 30, kKnob = 12, kPad = 20;
    if (!switch_) {
        // A row on a white card; the label takes the room left of the switch.
        graphics().clear();
        art::outlinedCard(graphics(), QRectF(0, 0, kWidth, kHeight), art::kSurface, art::kDivider);
        TextFormat left;
        left.align = TextFormat::Align::Left;
        left.color = art::kText;
        label()->setDefaultTextFormat(label()->defaultTextFormat().merged(left));
        label()->setTextFormat(left);
        label()->setX(kPad);
        label()->setFieldSize(kWidth - 2 * kPad - kTrackW - 12, label()->height());
        switch_ = std::make_shared<Shape>();
        switch_->setName("switch");
        // The switch takes no mouse input itself; the click listener sits on the whole row.
        switch_->setMouseEnabled(false);
        switch_->setPosition(kWidth - kPad - kTrackW, (kHeight - kTrackH) / 2);
        addChild(switch_);
    }
    switchOn_ = on;
    auto& g = switch_->graphics();
    g.clear();
    if (on) {
        art::card(g, QRectF(0, 0, kTrackW, kTrackH), art::kPrimary, kTrackH / 2);
    } else {
        art::outlinedCard(g, QRectF(0, 0, kTrackW, kTrackH), art::kDivider, art::kTextSecondary, 1.5, kTrackH / 2);
    }
    // The knob's centre lies half a track height from the end: x 37 when on, x 15 when off.
    const double cx = on ? kTrackW - kTrackH / 2 : kTrackH / 2;
    art::disc(g, cx, kTrackH / 2, kKnob, on ? art::kSurface : art::kTextSecondary);
}

// ---- neuenMivraSuchen_sym

// Searching for a new device ends the link to the paired one: an outlined button, never
// the screen's filled main action.
neuenMivraSuchen_sym::neuenMivraSuchen_sym()
    : LabelButton("lblChkBox", kWidth, kHeight, art::ButtonStyle::Secondary, "", 18) {
    label()->setVisible(true);
}

// ---- myList_sym

myList_sym::myList_sym() {
    list_ = std::make_shared<TouchList>(kWidth, kHeight);
    list_->setName("touchList");
    addChild(list_);
    // A thin frame around the list, so that its end is visible.
    art::outlinedCard(graphics(), QRectF(-1, -1, kWidth + 2, kHeight + 2), art::kSurface, art::kDivider, 1, 6);
}

std::string myList_sym::fontFor(const std::string& code) {
    if (code == "ZH" || code == "CH" || code == "JA") return "myZH";
    if (code == "KO") return "myKO";
    if (code == "HE" || code == "TH") return "myTH";
    return "Avenir_Next";
}

// Replaces all rows. The row index given here is what a tap reports later, so names must come in
// the order of languageCodes(). If ids is shorter than names, the remaining rows are not named.
void myList_sym::setData(const std::vector<std::string>& names, const std::string& code,
                         const std::vector<std::string>& ids) {
    list_->clearListItems();
    TextFormat f(fontFor(code), 22, 0x999999);
    f.letterSpacing = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto row = std::make_shared<TouchListItemRenderer>();
        row->createItem(kRowHeight, kWidth, f, static_cast<int>(i), names[i], kTextOffset);
        if (i < ids.size()) row->setName(ids[i]);
        list_->addListItem(row);
    }
}

void myList_sym::clearList() { list_->clearListItems(); }

void myList_sym::select(int n) {
    list_->selectListItem(n);
    // The marked row is in sight when the list opens, whichever of the languages it is.
    list_->scrollToListItem(n);
}

// ---- config_sym

config_sym::config_sym() {
    art::card(graphics(), QRectF(0, 0, 480, 800), art::kBackground, 0);
    // The title starts after the top-left slot, where the app's back control shows when the
    // settings are reached from a gallery page without a device.
    titel_ = screens::placeField(*this, "titel_txt", QRectF(kTitleLeft, 24, 326, 44),
                                 art::textFormat(art::kFontMedium, art::kTitleSize, art::kText));
    sprachen_ = screens::placeField(*this, "sprachen_txt", QRectF(kLeft, 84, 400, 28),
                                    art::textFormat(art::kFontRegular, art::kCaptionSize, art::kTextSecondary));
    list_ = std::make_shared<myList_sym>();
    list_->setName("myList_mc");
    list_->setPosition(kLeft, 116);
    addChild(list_);

    search_ = std::make_shared<neuenMivraSuchen_sym>();
    search_->setName("neuenMivra_btn");
    search_->setPosition(kLeft, 392);
    addChild(search_);
    // Buttons are 64 high and placed 72 apart, which leaves gaps of 8: 464, 536, 608.
    auto place = [this](const std::string& name, double y) {
        auto b = std::make_shared<clearExt_sym>();
        b->setName(name);
        b->setPosition(kLeft, y);
        addChild(b);
        return b;
    };
    update_ = place("updateBtn", 464);
    // Fetching the newest programmes is the screen's one main action.
    update_->setLook(art::ButtonStyle::Primary);
    sound_ = place("soundOnOff_btn", 536);
    notification_ = place("notificationOnOff_btn", 608);
    // Toggle rows; their switches show the stored settings from the first refresh on.
    sound_->showSwitch(false);
    notification_->showSwitch(false);

    setVisible(false);
    search_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { sender.setMessage("SO_CLEAR_PRE"); });
    update_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { onUpdate(); });
    sound_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { onSound(); });
    notification_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { onNotification(); });
    list_->touchList()->addEventListener(ListItemEvent::ITEM_SELECTED, this, [this](Event& e) {
        auto* le = dynamic_cast<ListItemEvent*>(&e);
        // Only the index is passed on, because onLanguageChosen rebuilds the list and clears the
        // row that sent the event.
        if (le && le->renderer) onLanguageChosen(le->renderer->index());
    });
    buttonsUnsichtbar();
}

// Each message is a record with a single member, the key with its word or code.
void config_sym::send(const std::string& key, const std::string& value) {
    signal.dispatch(kChannel, signalRecord(key, Value(value)));
}

void config_sym::buttonsSichtbar() {
    update_->setVisible(true);
    update_->setText("Update aktivieren", texts_);
}

// Changes only the label; the button's visibility stays as it is.
void config_sym::buttonsUnsichtbar() { update_->setText("No Connection!", texts_); }

// Drops the first entry of the table's list, so a list of four gives three codes and row 0 belongs
// to the second entry. The check for an empty list must stay, since begin() + 1 would be invalid
// there.
std::vector<std::string> config_sym::languageCodes() const {
    if (!texts_) return {};
    const auto& all = texts_->getLanguages();
    if (all.empty()) return {};
    return {all.begin() + 1, all.end()};
}

// Reads the stored settings afresh, so callers change MySharedObject first and call this
// afterwards.
void config_sym::labelToggles() {
    auto& so = MySharedObject::getInstance();
    sound_->setText(so.sound() ? "Sound ausschalten" : "Sound einschalten", texts_);
    notification_->setText(so.notification() ? "Notification ausschalten" : "Notification einschalten", texts_);
    // The label says what a tap does; the switch shows how the setting stands.
    sound_->showSwitch(so.sound());
    notification_->showSwitch(so.notification());
}

// The status and the open message go out before the table is checked, so listeners hear of the
// opening even when nothing can be labelled.
void config_sym::aktualisiereFlags() {
    Stati::getInstance().setAppStatus(Stati::EINSTELLUNGENOPEN);
    send(kKeyConfig, kOpen);
    if (!texts_) {
        UserTrace::getInstance().print(kTag, Value("aktualisiereFlags without a text table"));
        return;
    }
    language = texts_->getLanguage();
    // A reference into the optional member: language must not be reassigned while the rest of this
    // method runs.
    const std::string& lang = *language;

    search_->setLabel(maker_.makeShort(*search_, search_->lblChkBox(), lang));
    search_->lblChkBox()->setText(texts_->getGuiText("Neuen Mivra suchen"));
    // As in clearExt_sym::setText, the returned field replaces the member, so the next refresh and
    // the accessors work on the current one.
    sprachen_ = maker_.makeShort(*this, sprachen_, lang);
    sprachen_->setText(texts_->getGuiText("Anwahl Sprache"));
    titel_ = maker_.makeShort(*this, titel_, lang);
    titel_->setText(texts_->getGuiText("Einstellungen Titel"));
    update_->setText(noConnection(Stati::getInstance().socketStatus()) ? "No Connection!" : "Update aktivieren",
                     texts_);
    labelToggles();

    const auto codes = languageCodes();
    std::vector<std::string> names;
    for (const auto& c : codes) names.push_back(texts_->getGuiText(c));
    std::string joined;
    for (const auto& n : names) joined += (joined.empty() ? "" : ",") + n;
    UserTrace::getInstance().print(kTag, Value("Sprachen: " + joined + " Sprache: " + lang));

    list_->setData(names, lang, codes);
    const auto at = std::find(codes.begin(), codes.end(), lang);
    // A language that is not among the codes marks the first row.
    list_->select(at == codes.end() ? 0 : static_cast<int>(at - codes.begin()));
}

// An index within range also proves that texts_ is set, because languageCodes() is empty without a
// table; that is why texts_ is used unchecked below.
void config_sym::onLanguageChosen(int index) {
    const auto codes = languageCodes();
    if (index < 0 || index >= static_cast<int>(codes.size())) return;
    language = codes[static_cast<std::size_t>(index)];
    texts_->setLanguage(*language);
    // A copy, since aktualisiereFlags assigns language again. The order also fixes what listeners
    // get: the open message first, then the chosen code.
    const std::string chosen = *language;
    aktualisiereFlags();
    send(kKeyLanguage, chosen);
}

// The setting is flipped first and then read back, so label, switch and message agree: with sound
// on, a tap stores off, shows the switch off and sends SOUND_OFF.
void config_sym::onSound() {
    auto& so = MySharedObject::getInstance();
    so.setSound(!so.sound());
    labelToggles();
    send(kKeyConfig, so.sound() ? kSoundOn : kSoundOff);
}

// The same word goes out for on and off, so a listener has to read the new state from
// MySharedObject.
void config_sym::onNotification() {
    auto& so = MySharedObject::getInstance();
    so.setNotification(!so.notification());
    labelToggles();
    send(kKeyConfig, kNotification);
}

// The status is set before the message, so a listener that reads it finds the update state.
void config_sym::onUpdate() {
    Stati::getInstance().setAppStatus(Stati::EINSTELLUNGENUPDATE);
    send(kKeyConfig, kCheckoutVersion);
}

}  // namespace mivra
