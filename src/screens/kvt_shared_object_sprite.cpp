/*
 * Keeps three holders of the settings in step: the persistent store, the settings screen in
 * `config_`, and `Stati`, which is handed the store's state. openSODialog loads the screen from
 * the store, and backupSO writes the screen's language and beginner flag back when the user
 * leaves. The setters write straight to the store, and several getters refresh `Stati` before they
 * read. Clearing takes two steps: the button only sends a request, and clearSO does the work when
 * it is called.
 */
#include "screens/kvt_shared_object_sprite.h"

#include "core/error_strings.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "runtime/display/art.h"
#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "screens/screen_parts.h"

namespace mivra {

namespace {
MySharedObject& so() { return MySharedObject::getInstance(); }
}  // namespace

kvtSharedObject_sprite::kvtSharedObject_sprite() {
    config_ = std::make_shared<config_sym>();
    config_->setName("config_mc");
    addChild(config_);

    // Leave: a close mark at the top right.
    exit_ = std::make_shared<Sprite>();
    exit_->setName("exitBtn");
    art::hitArea(exit_->graphics(), QRectF(0, 0, art::kTouchTarget, art::kTouchTarget));
    // The card runs from 8 to 56, so its centre is 32, where the cross is drawn; move one and the
    // other has to follow.
    art::card(exit_->graphics(), QRectF(8, 8, 48, 48), art::kSurface, 24);
    art::cross(exit_->graphics(), 32, 32, 18, art::kText);
    exit_->setPosition(400, 14);
    addChild(exit_);

    // Clear the stored settings: an outlined coral button with a bin and its label.
    clear_ = std::make_shared<Sprite>();
    clear_->setName("clearBtn");
    {
        auto& g = clear_->graphics();
        art::outlinedCard(g, QRectF(0, 0, 400, 64), art::kSurface, art::kStop, art::kOutlineWidth);
        // Every stroke of the bin is placed from this centre. With cx at 36 the lid ends at 46,
        // clear of the label field that starts at 60.
        const double cx = 36, cy = 32;
        art::iconLine(g, cx - 10, cy - 9, cx + 10, cy - 9, art::kStop);
        art::iconLine(g, cx - 4, cy - 13, cx + 4, cy - 13, art::kStop);
        art::iconLine(g, cx - 8, cy - 9, cx - 6, cy + 12, art::kStop);
        art::iconLine(g, cx + 8, cy - 9, cx + 6, cy + 12, art::kStop);
        art::iconLine(g, cx - 6, cy + 12, cx + 6, cy + 12, art::kStop);
        clearLabel_ = screens::placeField(*clear_, "clear_txt", QRectF(60, 18, 320, 28),
                                          art::textFormat(art::kFontRegular, 18, art::kStop, TextFormat::Align::Center));
    }
    clear_->setPosition(40, 690);
    addChild(clear_);

    // The maker's mark at the foot.
    firm_ = std::make_shared<Sprite>();
    firm_->setName("firm_mc");
    screens::placeField(*firm_, "firm_txt", QRectF(0, 0, 480, 24),
                        art::textFormat(art::kFontMedium, 14, art::kTextSecondary, TextFormat::Align::Center),
                        "Mivra");
    firm_->setPosition(0, 766);
    addChild(firm_);

    // The dialog and the screen inside it carry separate visibility flags. Both start off, so
    // openSODialog has to turn on both.
    setVisible(false);
    config_->setVisible(false);
    clear_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { sender.setMessage("SO_CLEAR_PRE"); });
    exit_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { onExit(); });
    putSoStatus();
    config_->signal.add(this, [this](const std::string& channel, const Value& record) {
        // Every refresh of the screen (a language chosen among them) relabels the clear button too.
        labelClearButton();
        signal.dispatch(channel, record);
    });
}

void kvtSharedObject_sprite::putSoStatus() { Stati::getInstance().setSoStatus(so().SO()); }

void kvtSharedObject_sprite::setErrorStrings(ErrorStrings* texts) {
    texts_ = texts;
    config_->setErrorStrings(texts);
    labelClearButton();
}

void kvtSharedObject_sprite::labelClearButton() {
    // Without texts the label stays as it is; setErrorStrings calls this again when texts are
    // handed over.
    if (!texts_) return;
    // makeShort returns the field to use from here on, so the member has to take the result before
    // the text is set.
    clearLabel_ = clearMaker_.makeShort(*clear_, clearLabel_, texts_->getLanguage());
    clearLabel_->setText(texts_->getGuiText(kClearLabelKey));
}

void kvtSharedObject_sprite::openSODialog() {
    setVisible(true);
    config_->setVisible(true);
    // Loaded from the store at each opening, so a flag changed on the screen but not backed up is
    // dropped here.
    config_->begin = so().beginner();
    const auto stored = so().language();
    // A stored, non-empty language wins and goes to the texts. Otherwise the screen's own
    // language, if it has one, goes into the store.
    if (stored && !stored->empty()) {
        if (texts_) texts_->setLanguage(*stored);
    } else if (config_->language) {
        so().setLanguage(*config_->language);
    }
    config_->aktualisiereFlags();
}

// Hides without backupSO, unlike onExit and exitFunc, so nothing from the screen is stored on this
// path.
void kvtSharedObject_sprite::closeSODialog() {
    setVisible(false);
    config_->setVisible(false);
}

void kvtSharedObject_sprite::onExit() {
    config_->setVisible(false);
    setVisible(false);
    // Stored before the signal goes out, so a listener that reads the settings on the exit message
    // gets the new values.
    backupSO();
    signal.dispatch(kChannel, signalRecord(kKeyExit, Value(kExit)));
}

void kvtSharedObject_sprite::backupSO() {
    // A screen without a language leaves the stored one untouched, while the beginner flag is
    // written every time.
    if (config_->language) so().setLanguage(*config_->language);
    so().setBeginner(config_->begin);
}

void kvtSharedObject_sprite::clearSO() {
    putSoStatus();
    so().clear();
    // The results are dropped: the reads are made for their effect on the cleared store. `Stati`
    // is refreshed after them, so it has the new state before "SO_CLEAR" is sent.
    getAddress();
    getAddress_B();
    putSoStatus();
    setVisible(false);
    sender.setMessage("SO_CLEAR");
}

bool kvtSharedObject_sprite::getDisclaimer() { return so().disclaimer(); }

void kvtSharedObject_sprite::setDisclaimer(bool flag) {
    so().setDisclaimer(flag);
    so().setBeginner(true);
    // The screen's copy has to change too, or a backupSO before the next opening would write its
    // old flag over the one just stored. Beginner is set whatever value `flag` has.
    config_->begin = true;
}

bool kvtSharedObject_sprite::getGrid() {
    const bool stored = so().grid();
    config_->grid = stored;
    return stored;
}

void kvtSharedObject_sprite::setGrid() {
    so().setGrid(true);
    config_->grid = true;
}

std::optional<std::string> kvtSharedObject_sprite::getOnlyLanguage() { return so().language(); }

std::optional<std::string> kvtSharedObject_sprite::getAddress() {
    putSoStatus();
    return so().address();
}

std::optional<std::string> kvtSharedObject_sprite::getAddress_B() {
    putSoStatus();
    return so().address_B();
}

Value kvtSharedObject_sprite::getObject() { return so().savedValue(); }

void kvtSharedObject_sprite::setAddress(const std::string& a) { so().setAddress(a); }
void kvtSharedObject_sprite::setAddress_B(const std::string& a) { so().setAddress_B(a); }

int kvtSharedObject_sprite::getKanal() {
    putSoStatus();
    return so().kanal();
}

void kvtSharedObject_sprite::setKanal(int k) { so().setKanal(k); }

int kvtSharedObject_sprite::getModus() {
    putSoStatus();
    return so().modus();
}

bool kvtSharedObject_sprite::getSound() {
    putSoStatus();
    return so().sound();
}

void kvtSharedObject_sprite::setSound(bool v) { so().setSound(v); }

bool kvtSharedObject_sprite::getNotification() {
    putSoStatus();
    return so().notification();
}

void kvtSharedObject_sprite::setNotification(bool v) { so().setNotification(v); }

void kvtSharedObject_sprite::saveObject(Value record) { so().setSavedValue(std::move(record)); }

void kvtSharedObject_sprite::configInvisible() {
    setVisible(false);
    config_->setVisible(false);
}

// Stores the same values as onExit but sends no exit signal. On a hidden dialog it does nothing,
// so a repeated call cannot store the screen's values again.
void kvtSharedObject_sprite::exitFunc() {
    if (!visible()) return;
    setVisible(false);
    config_->setVisible(false);
    backupSO();
}

}  // namespace mivra
