#pragma once
// The settings dialog and the facade over the persistent settings.
//
// The dialog holds the settings screen (`config_mc`), an exit button and a button that
// asks for the stored settings to be cleared, and passes the screen's answers on
// unchanged on its own `signal`. Beside that the controller and the connection screen
// read and write the stored flags, language and addresses through it.
//
// The permission-step flag `grid` is stored as it is: the dialog reads and sets it but
// never writes it back from the screen, so it survives the dialog and the end of the app.

#include <memory>
#include <optional>
#include <string>

#include "core/sender.h"
#include "runtime/display/display_object.h"
#include "runtime/signal.h"
#include "runtime/value.h"
#include "screens/config_sym.h"

namespace mivra {

class ErrorStrings;

class kvtSharedObject_sprite : public Sprite {
public:
    static constexpr const char* kChannel = "kvtSharedObject";
    // Told on kChannel when the settings are left by their exit.
    static constexpr const char* kKeyExit = "EXITHANDLER";
    static constexpr const char* kExit = "SO_EXIT";

    kvtSharedObject_sprite();

    void openSODialog();
    void closeSODialog();
    // Stores the screen's language (when it has one) and beginner flag.
    void backupSO();
    // Drops the per-device settings record, re-reads both addresses (made again with their
    // defaults), hides the dialog and sends "SO_CLEAR".
    void clearSO();
    // Owned by the caller (the catalogue store); handed to the screen too.
    void setErrorStrings(ErrorStrings* texts);

    bool getDisclaimer();
    void setDisclaimer(bool flag);
    // The stored permission-step flag (false when none is stored); the screen's `grid` follows it.
    bool getGrid();
    void setGrid();
    std::optional<std::string> getOnlyLanguage();
    std::optional<std::string> getAddress();
    std::optional<std::string> getAddress_B();
    Value getObject();

    // Pass-throughs the app does not call.
    void setAddress(const std::string& a);
    void setAddress_B(const std::string& a);
    int getKanal();
    void setKanal(int k);
    int getModus();
    bool getSound();
    void setSound(bool v);
    bool getNotification();
    void setNotification(bool v);
    void saveObject(Value record);
    void configInvisible();
    void exitFunc();

    Sender sender;
    ChannelSignal signal;

    const std::shared_ptr<config_sym>& config_mc() const { return config_; }
    const std::shared_ptr<Sprite>& exitBtn() const { return exit_; }
    const std::shared_ptr<Sprite>& clearBtn() const { return clear_; }
    const std::shared_ptr<Sprite>& firm_mc() const { return firm_; }

    // The text key of the clear button's label.
    static constexpr const char* kClearLabelKey = "Einstellungen löschen";
    const std::shared_ptr<TextField>& clearLabel() const { return clearLabel_; }

private:
    void labelClearButton();
    void putSoStatus();
    void onExit();

    std::shared_ptr<config_sym> config_;
    std::shared_ptr<Sprite> exit_, clear_, firm_;
    std::shared_ptr<TextField> clearLabel_;
    cloneText clearMaker_;
    ErrorStrings* texts_ = nullptr;
};

}  // namespace mivra
