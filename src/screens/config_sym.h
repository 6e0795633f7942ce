#pragma once
// The settings screen, shown inside the settings dialog: a title, the language list, a
// button to search for a new device, the catalogue-update button and the sound and
// notification toggles. It answers on `signal` (channel "config_sym") and, for the
// device search, on `sender` ("SO_CLEAR_PRE").
//
// Its companions: the text button `clearExt_sym`, the search button
// `neuenMivraSuchen_sym` and the language list `myList_sym` over the touch list.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clone_text.h"
#include "core/sender.h"
#include "runtime/display/clip.h"
#include "runtime/signal.h"
#include "screens/screen_parts.h"
#include "screens/touchlist/touch_list.h"

namespace mivra {

class ErrorStrings;

// A text button; its label follows the language of the text table it is given.
class clearExt_sym : public screens::LabelButton {
public:
    static constexpr double kWidth = 400, kHeight = 64;
    clearExt_sym();
    // Without a text table nothing changes.
    void setText(const std::string& key, ErrorStrings* texts);
    const std::shared_ptr<TextField>& btnText() const { return label(); }
    // Redraws the button in another style, its label in that style's colour.
    void setLook(art::ButtonStyle style);
    // Makes the button a toggle row: its label on the left, a switch on the right that
    // shows whether the setting is on. Each call redraws the switch.
    void showSwitch(bool on);
    // Whether the switch shows "on"; nullopt for a button without a switch.
    std::optional<bool> switchState() const { return switchOn_; }

private:
    cloneText maker_;
    std::shared_ptr<Shape> switch_;
    std::optional<bool> switchOn_;
};

// The button that starts the search for a new device; its label field shows when built.
class neuenMivraSuchen_sym : public screens::LabelButton {
public:
    static constexpr double kWidth = 400, kHeight = 64;
    neuenMivraSuchen_sym();
    const std::shared_ptr<TextField>& lblChkBox() const { return label(); }
};

// The language list: one row per language name over a touch-scrolling list.
class myList_sym : public Sprite {
public:
    static constexpr double kWidth = 400, kHeight = 260;
    static constexpr double kRowHeight = 65;
    static constexpr double kTextOffset = 15;

    myList_sym();
    // The rows' font for a language code: "ZH", "CH", "JA" myZH; "KO" myKO; "HE", "TH" myTH;
    // any other Avenir_Next.
    static std::string fontFor(const std::string& code);
    // Row i shows names[i]; with ids, row i is also named ids[i] (its language code).
    void setData(const std::vector<std::string>& names, const std::string& code,
                 const std::vector<std::string>& ids = {});
    void clearList();
    void select(int n);
    const std::shared_ptr<TouchList>& touchList() const { return list_; }

private:
    std::shared_ptr<TouchList> list_;
};

class config_sym : public Clip {
public:
    static constexpr const char* kChannel = "config_sym";
    // What the settings tell on kChannel: {kKeyLanguage, the chosen code} and {kKeyConfig,
    // one of the words below}.
    static constexpr const char* kKeyLanguage = "SPRACHE";
    static constexpr const char* kKeyConfig = "CONFIG";
    static constexpr const char* kOpen = "OPEN";
    static constexpr const char* kSoundOn = "SOUND_ON";
    static constexpr const char* kSoundOff = "SOUND_OFF";
    static constexpr const char* kNotification = "NOTIFICATION";
    static constexpr const char* kCheckoutVersion = "CHECKOUTVERSION";

    config_sym();

    // The lookup the screen labels itself from; owned by the caller (the catalogue store).
    void setErrorStrings(ErrorStrings* texts) { texts_ = texts; }
    ErrorStrings* errorStrings() const { return texts_; }
    // Relabels everything in the lookup's language, rebuilds the language list with the
    // language marked, and answers {"CONFIG", "OPEN"}.
    void aktualisiereFlags();
    void buttonsSichtbar();
    void buttonsUnsichtbar();
    // The language codes of the text table (its list without the key column).
    std::vector<std::string> languageCodes() const;

    bool begin = false;
    bool grid = false;
    std::optional<std::string> language;
    Sender sender;
    ChannelSignal signal;

    const std::shared_ptr<TextField>& titel_txt() const { return titel_; }
    const std::shared_ptr<TextField>& sprachen_txt() const { return sprachen_; }
    const std::shared_ptr<myList_sym>& myList_mc() const { return list_; }
    const std::shared_ptr<neuenMivraSuchen_sym>& neuenMivra_btn() const { return search_; }
    const std::shared_ptr<clearExt_sym>& updateBtn() const { return update_; }
    const std::shared_ptr<clearExt_sym>& soundOnOff_btn() const { return sound_; }
    const std::shared_ptr<clearExt_sym>& notificationOnOff_btn() const { return notification_; }

private:
    void send(const std::string& key, const std::string& value);
    void onLanguageChosen(int index);
    void labelToggles();
    void onSound();
    void onNotification();
    void onUpdate();

    ErrorStrings* texts_ = nullptr;
    std::shared_ptr<TextField> titel_, sprachen_;
    std::shared_ptr<myList_sym> list_;
    std::shared_ptr<neuenMivraSuchen_sym> search_;
    std::shared_ptr<clearExt_sym> update_, sound_, notification_;
    cloneText maker_;
};

}  // namespace mivra
