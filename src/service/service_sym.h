#pragma once
// The connection screen `service_sym` and the controller's one door to the devices.
//
// As a screen it pairs a device by its system ID (typed, with the colons put in by the
// typing rule, or read from the device's QR code) and Connect. As a facade it puts
// programmes on the devices and starts, halts, continues and stops them through the device
// hub; it relays the hub's messages to the controller (every device answer through its
// interpreter first), runs the running programme's button and its backdrop, builds the
// compliance record on the start answer and posts the background notifications.
//
// One concern per file: service_sym_entry.cpp (entry form and QR code),
// service_sym_transfer.cpp (programme transfer, direct start, link operations),
// service_sym_relay.cpp (the hub's messages), service_sym_interpreter.cpp (answers and
// words), service_sym_running.cpp (running button, backdrop, notifications),
// service_sym_facade.cpp (what the controller reads and asks besides).
//
// Ownership: the screen owns its controls and the backdrop it draws; the running button
// belongs to the gallery (the screen keeps a share of it while it runs); the text lookup,
// the catalogue, the settings dialog and the local notifications belong to the controller
// and outlive the screen.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clone_text.h"
#include "core/sender.h"
#include "device/answers.h"
#include "runtime/display/display_object.h"
#include "runtime/display/graphics.h"
#include "runtime/display/text_field.h"
#include "runtime/signal.h"
#include "runtime/value.h"
#include "service/measured_values.h"

namespace mivra {

class BackShape;
class ErrorStrings;
class LocalNotification;
class Programme;
class Scan_sym;
class backHolder_sym;
class dynButton_sym;
class exit_sym;
class kvtSharedObject_sprite;
class service_sym_handler;

// The holder of the running backdrop; no behaviour of its own.
class backService_sym : public Sprite {
public:
    backService_sym() { setName("backService_mc"); }
};

// A labelled push area of the entry form (the QR scan and Connect buttons).
class serviceButton : public Sprite {
public:
    static constexpr double kWidth = 300, kHeight = 64;
    explicit serviceButton(bool primary);
    void setLabel(const std::string& text, ErrorStrings* texts);
    const std::shared_ptr<TextField>& label() const { return label_; }

private:
    std::shared_ptr<TextField> label_;
};

class service_sym : public Sprite {
public:
    // ---- channels and words this screen sends (the hub's own channels are the hub's)
    inline static const std::string CHANNEL_FROM_SERVICE_SYM = "fromServiceSym";
    inline static const std::string KEY_COMMANDO = "COMMANDO";
    inline static const std::string KEY_DEVICESTATUS = "DEVICESTATUS";
    inline static const std::string KEY_BUTTONS = "BUTTONS";
    inline static const std::string KEY_FORMAIN = "ForMain";
    inline static const std::string RESCAN = "Rescan!";
    inline static const std::string RADAR_HIDE = "radar_sym_hide";
    inline static const std::string BT_CLOSE = "BT Close!";
    inline static const std::string APP_ENDE = "App Ende";
    inline static const std::string LISTE_LEER = "Liste_leer!";
    inline static const std::string SCAN_GESTOPPT = "Scan gestoppt";
    inline static const std::string SCAN_GESTARTET = "Scan gestartet";
    inline static const std::string EXIT_PREFIX = "Exit ";
    inline static const std::string CONNECTBUTTON = "CONNECTBUTTON";
    inline static const std::string SO_CLEAR_PRE = "SO_CLEAR_PRE";

    // ---- words the interpreter acts on (sent by the controller)
    inline static const std::string WORD_PLUS = "Plus";
    inline static const std::string WORD_MINUS = "Minus";
    inline static const std::string WORD_SO_CLEAR_PRE = "SO_CLEAR_PRE";
    inline static const std::string WORD_SO_CLEAR = "SO_CLEAR";
    inline static const std::string WORD_SO_EXIT = "SO_EXIT";
    inline static const std::string WORD_EXIT = "Exit";
    inline static const std::string WORD_HILFE_NO = "Hilfe_NO";
    inline static const std::string WORD_RESCAN_AGAIN = "ReScanAgain!";
    inline static const std::string WORD_RECONNECT_AGAIN = "ReConnectAgain!";

    // ---- look and limits
    static constexpr std::uint32_t kBoxWhite = 0xFFFFFF;
    static constexpr std::uint32_t kBoxRed = 0xFF0000;
    static constexpr std::uint32_t kBoxGrey = 0xBBBBBB;
    static constexpr int kAddressLength = 17;
    static constexpr const char* kAddressCharacters = "0-9A-Fa-f";
    static constexpr std::uint32_t kContactWhite = 0xFFFFFF;
    static constexpr std::uint32_t kContactBlack = 0x000000;
    static constexpr std::uint32_t kContactGrey = 0x808080;
    static constexpr std::uint32_t kRingMixed = 0xBBBBBB;
    static constexpr double kContactThreshold = 30;
    static constexpr int kProgrammBits = 12;
    static constexpr int kStepBits = 16;
    static constexpr int kBackdropTop = 80;

    service_sym();
    ~service_sym() override;
    service_sym(const service_sym&) = delete;
    service_sym& operator=(const service_sym&) = delete;

    // ---- outgoing
    ChannelSignal signal;  // to the controller's router
    Sender sender;         // "SO_CLEAR_PRE" from the rescan button

    // ---- entry form (service_sym_entry.cpp)
    void allObjectsVisibleFalse();
    void makeBinvisible();
    void setSO(kvtSharedObject_sprite* dialog);
    // Input handlers of field A (the runtime's input field calls them; public for the
    // platform's keyboard and for tests).
    void handlesysIDin_txtChange();
    void handlesysIDin_txtFOCUS_IN();
    void mouseEventOnTexthandler();
    void handlesysIDin_txtSOFT_KEYBOARD_DEACTIVATE();
    void handleBarcodeScan_btn();
    void handleMacBtnConnect();
    void reScanBut_mcHandler();
    bool adressInScanList(const std::string& address) const;
    // The address pattern: six groups of two hexadecimal digits joined by single colons.
    static bool hasAddressPattern(const std::string& text);
    // The typing rule on a change: the new text and whether the keyboard is to close.
    struct TypingStep {
        std::string text;
        bool closeKeyboard = false;
    };
    static TypingStep typingRule(const std::string& text, int lastLength);

    // ---- programme start and link operations (service_sym_transfer.cpp)
    void startDirect(const std::array<int, 20>& row, const std::shared_ptr<dynButton_sym>& button);
    // False when a row was refused (a programme number or step count that the frame cannot hold).
    bool writeParameterAndSend(std::array<int, 20>& rowA, std::array<int, 20>* rowB,
                               const std::shared_ptr<dynButton_sym>& button, bool sequenz);
    void startTimer(int runs);
    void BLTstartScan();
    void BLTEnable();
    void BLTIntentEnable();
    bool BLTisenabled() const;
    void reKonnekt();
    void resetRekonnektTimer();
    void closeBTohneAppClose();
    void setAppEndTrue();
    void disconnectAndCloseBT();
    std::vector<double> getRSSI();
    double getRSSIAt(const std::string& address);

    // ---- interpreter (service_sym_interpreter.cpp)
    void interpretString(const Value& input);

    // ---- running button and notifications (service_sym_running.cpp)
    static Messwerte readMesswerteFormatiert(const std::vector<std::string>& bytes) {
        return mivra::readMesswerteFormatiert(bytes);
    }
    void setPendingMC(const std::shared_ptr<dynButton_sym>& button);
    void _setPendingMC(const std::shared_ptr<dynButton_sym>& button);
    void setUndStartProgrammDauer(int seconds);
    void setRestProgrammDauer(double angle, std::uint32_t colorA, std::uint32_t colorB, double frequencyA,
                              double frequencyB, double contactA, double contactB, double progress, bool fshow,
                              bool showB, bool unused = false);
    void setProgrammHalt();
    void setProgrammContinue();
    void setPendingMcVisibleTrue();
    void setPendingMcVisibleFalse();
    void setPendingVisibleChangeAllowedTrue();
    void killPendingMC();
    // The run of the running button is over (the device reports it idle, or runs another
    // programme than the button's): its readings stop and the button is released.
    void endRunningButton();
    void drawBackground(const std::shared_ptr<dynButton_sym>& button);
    void sendMesswerteAnNotification(const Messwerte& a, const Messwerte& b, std::uint32_t colorA,
                                     std::uint32_t colorB, bool fshow);
    // The tap rule of the running button (also the stop/leave control and the notification actions).
    void pendingMC_clicked();
    void stopVerlassen_btnHandler();
    // The ring colour of a reading from the two contact colours.
    static std::uint32_t ringColor(std::uint32_t colorA, std::uint32_t colorB);

    // ---- facade (service_sym_facade.cpp)
    struct PhoneInfo {
        std::string OS_NAME, OS_VERSION, PRODUCT_BRAND, PRODUCT_MODEL;
    };
    void readRandomData();
    void setErrorStrings(ErrorStrings* texts);
    void aktualisiereTexte();
    void InitANE();
    void setProgramme();
    void setSteppingStart();
    void setSteppingPause(bool flag);
    void setSteppingEnde();
    void setPhoneInfoXML(const PhoneInfo& info);
    void setOS(const std::string& word);
    std::string readMac() const;
    std::optional<std::string> readMac_B() const;
    int mivraStatus() const;
    std::string verFirm() const;
    std::string verFirm_B() const;
    std::string verGen() const;
    std::string verGen_B() const;
    void GeneratorStop();
    void ReadMesswerte();
    void MivraBleDisconnectAndPowerOff();
    bool checkCanMivraBleDisconnect() const;
    void prepareStartReconnect(bool flag);
    bool isScannerActive() const;
    bool isScannerActive_B() const;
    void setThisNotification(LocalNotification* notification);
    void saveSysIDinStatus();
    void restoreSysIDinStatus();
    // The firmware the power-off needs at least.
    inline static const std::string kPowerOffFirmware = "1.6.15.111";

    // ---- public fields the controller reads or sets
    service_sym_handler& myservice_sym_handler;
    std::string aneVersion;
    bool bltScan = true;
    int letzteOkWrittenProgramm = 0;
    std::shared_ptr<dynButton_sym> pending_mc;
    std::shared_ptr<dynButton_sym> lastPending_mc;
    bool buttonExists = false;
    bool halted_bol = false;
    bool alertBoxActive = false;
    int MAXRECONNECTS = 3;
    bool RECONNECT = false;
    static constexpr bool ZWEIKANAL = false;

    // Controls of the entry form (placed with the screen).
    std::shared_ptr<TextField> sysIDin_txt, sysIDin_B_txt;
    std::shared_ptr<Shape> decoration, decoration_B;
    std::shared_ptr<Sprite> mivraBack_mc, mivraQRBack_mc, backMac_mc;
    std::shared_ptr<TextField> sysIDinBez_txt, sysIDinBez_B_txt;
    std::shared_ptr<Shape> underLine_mc, underLine_B_mc;
    std::shared_ptr<TextField> datagridHint_txt, falscheEingabe_txt;
    std::shared_ptr<serviceButton> barcodeScan_btn, barcodeScan_B_btn, macBtnConnect;
    std::shared_ptr<Scan_sym> reScanBut_mc;
    // The running backdrop and its stop/leave control.
    std::shared_ptr<backService_sym> backService_mc;
    std::shared_ptr<BackShape> backGroundObject;
    std::shared_ptr<backHolder_sym> stopVerlassen_btn;

    // ---- state (read by tests and the controller)
    bool eingabeFehler = false, eingabeFehler_B = false;
    int lastLength = 0;
    bool isScanActive = false, isScanActive_B = false;
    bool umInitialisieren = false;
    bool sequenzRunning = false;
    bool shouldClose = false;
    bool appEnd = false;
    bool soClearPre = false;
    int _anwendungsDauer = 5000;
    int anzahlReconnects = 0;
    bool camePendingHalt = false, camePendingIncrement = false, camePendingDecrement = false;
    bool notificationNotDone = true;
    bool gotSteuerungsNotification = false;
    bool pendingVisibleChangeAllowed = false;
    std::optional<int> _programmNr_Readmesswerte;
    Messwerte messwerteArr{}, messwerte_B_Arr{};
    int iii = 1;
    int zzz = 4;
    bool steppingRuns = false, steppingPaused = false;
    PhoneInfo phoneInfo;
    std::uint32_t boxColor() const { return boxColor_; }
    std::uint32_t boxColor_B() const { return boxColorB_; }
    bool shownB() const { return shownB_; }
    std::optional<bool> savedVisibility() const { return sysIDin_; }

    // The controller's settings dialog: it outlives the screen, or is taken back with setSO(nullptr).
    kvtSharedObject_sprite* mySO_sprite = nullptr;
    ErrorStrings* myError = nullptr;                   // the controller's text lookup
    Programme* _meineProgramme = nullptr;              // the catalogue singleton
    LocalNotification* myLocalNotification = nullptr;  // the controller's notifications

private:
    // entry
    void buildForm();
    void drawBox(Shape& box, std::uint32_t color);
    void showBox(bool on) { decoration->setVisible(on); }
    void setBoxA(std::uint32_t color);
    void setBoxB(std::uint32_t color);
    void showScanButton(bool on);
    void focusNowhere();
    // The hint made again in the current language's font, with its text.
    void remakeHint();
    void codeFoundHandler(const std::string& text);
    void cancelledHandler();
    bool scannerAvailable() const;
    void writeModes(int kanal, int modus, int runmode);
    // relay
    void handleSignalSender(const std::string& channel, const Value& record);
    void relayServiceSym(const Value& record);
    void relayForMain(const Value& record);
    void closingSteps(Value record);
    // Asks the devices of the mode to disconnect and the link to close; answers whether a
    // close report is to come (false: no device of the mode was connected).
    bool takeDownLink();
    // The stored settings are cleared; the settings dialog announces "SO_CLEAR".
    void finishSettingsReset();
    void dispatch(const std::string& channel, const Value& record) { signal.dispatch(channel, record); }
    // interpreter
    struct Answer;
    void actOnAnswer(const std::string& code, const Answer& in, const std::vector<std::string>& chosen);
    void onStarted(const Answer& in, const std::vector<std::string>& chosen);
    void onHalted();
    void onContinued();
    void onStopped();
    void onMesswerte(const Answer& in);
    void onIntensity(bool increment, const std::vector<std::string>& chosen);
    void sendCompliance(const std::vector<std::string>& startAnswer);
    void postStateNotification(const std::string& title);
    std::string runningTitle() const;
    bool actOnWord(const std::string& textA, const std::string& addressA);
    void forward(const Answer& in);
    void handleSender(const std::string& message);
    // running
    void onPendingTap();
    std::vector<std::string> runList() const;
    std::vector<std::string> modeList() const;
    Programme& catalogue() const;
    std::string T(const std::string& key) const;
    void trace(const std::string& tag, const std::string& text = "") const;

    std::uint32_t boxColor_ = kBoxWhite;
    std::uint32_t boxColorB_ = kBoxGrey;
    bool shownB_ = false;  // field B's shown flag
    std::optional<bool> sysIDin_, sysIDin_B_;
    cloneText maker_;
    ListenerId hubListener_ = 0;
    // Senders the screen listens to (owner key: the screen), left again when the screen ends.
    std::weak_ptr<Sender> notificationSender_;
    std::vector<std::weak_ptr<exit_sym>> exitMarks_;
    // Cleared when the screen ends; listeners left on longer-lived senders check it first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mivra
