#pragma once
// `Main`, the app controller and the stage's outermost display object.
//
// One file per concern: main_startup.cpp (construction, remote configuration, the
// end-of-life state, main_continue, the permission step, the first frame, the Sender
// messages), main_router.cpp (the routing table of every channel that reaches the
// controller), main_lifecycle.cpp (background, foreground, back key, quit, exit and the two
// reconnect actions), main_interpreter.cpp (the interpreter's entry and its six stages, the
// catalogue words and the quit answers), main_errors.cpp (error classification and
// recovery), main_screens.cpp (the screen set built by `go` and the gallery's visibility),
// main_navigation.cpp (the menu's rows and the back navigation), main_paging_poll.cpp (gallery
// paging, the signal poll, the settings toggle), main_app_link.cpp (the app link) and
// main_words_settings.cpp (the words of the settings, the server link and the therapist access).
//
// Ownership: Main owns every child it places and every screen `go` builds (through the
// display tree and the fields below); the singletons (Stati, MySharedObject, UserTrace,
// Programme, the device hub) outlive it. Listeners Main leaves on longer-lived senders
// check `alive_` first.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/error_strings.h"
#include "device/answers.h"
#include "runtime/display/display_object.h"
#include "runtime/signal.h"
#include "runtime/timer.h"
#include "runtime/value.h"

namespace mivra {

class BleStop_btn;
class Event;
class LocalNotification;
class Loading_sym;
class Programme;
class Scan_sym;
class StartLogo_sym;
class alert_sym;
class backHolder_sym;
class disclaimer_sym;
class dynButton_sym;
class header_sym;
class hilfe;
class imageHolder_sym;
class info_btn;
class interessiert_sym;
class intensitaet;
class kontakt_sym;
class kvtSharedObject_sprite;
class navy_sym;
class newNavi_sym;
class prnrFeedback_sym;
class radar_sym;
class service_sym;
class stepping_sym;
class therapeuthenTan_sym;
class willkommen_sym;

class Main : public Sprite {
public:
    // ---- words the controller sends or compares (the senders' own constants are used
    // wherever a sender exists below the controller)
    inline static const std::string TRACE_FILE = "kelVaroTrace.txt";
    inline static const std::string ERROR_FILE = "kelVaroError.txt";
    inline static const std::string EOL_VALUE_KEY = "eolValue";
    inline static const std::string OS_ANDROID = "Android";
    inline static const std::string OS_IOS = "IOS";
    inline static const std::string STAGING_TOAST = "DEMO-App mit Beta/Staging-Server";
    inline static const std::string QUIT_QUESTION = "App beenden?";
    inline static const std::string ENDAPPOK = "ENDAPPOK";
    inline static const std::string ENDAPPCANCEL = "ENDAPPCANCEL";
    inline static const std::string LOCATION_QUESTION = "Location Dienst aktivieren?";
    inline static const std::string LOCATIONOK = "LOCATIONOK";
    inline static const std::string LOCATIONCANCEL = "LOCATIONCANCEL";
    inline static const std::string AFFIRMATION_KEY = "Frequenzen für Dein Leben";
    inline static const std::string UPDATE_OK_ALERT = "Update OK!";
    inline static const std::string LOADING_KEY = "Loading Data";
    inline static const std::string LANGUAGE_PREFIX = "Sprache=";
    inline static const std::string CONFIG_PREFIX = "CONFIG_";
    inline static const std::string SCAN_BUTTON_KEY = "Mivra verbinden?";
    inline static const std::string RESCAN_BUTTON_KEY = "Neuen Mivra suchen?";
    inline static const std::string HABEN_BUTTON_KEY = "Haben Mivra";
    inline static const std::string INTERESSE_BUTTON_KEY = "Interesse Mivra";

    // ---- data model constants
    static constexpr int BEFEHL = 0;
    static constexpr int MOVIECLIPADRESSE = 1;
    static constexpr double appWidth = 480, appHeight = 800;
    static constexpr double startDelay = 1000;
    static constexpr double stopDelay = 1000;
    static constexpr double updateRSSITimer = 5000;
    static constexpr int TOASTY = 200;
    static constexpr double kMinimumFetchIntervalSeconds = 43200;
    static constexpr double kGalleryTop = 140;

    // ---- fixed switches
    static constexpr bool keepActiveBackground = true;
    static constexpr bool INFOBUTTON = false;
    static constexpr bool BLESTOPBUTTON = true;
    static constexpr bool STEPPING_KEEP_AWAKE = false;

    // The server host `IP` (a setting of the build; the link's one host setting).
    explicit Main(std::string serverHost);
    ~Main() override;
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // ---- pure helpers (tables and rules of the start-up)
    static int getConfigTypeValue(const std::string& type);
    static bool eolState();
    static bool isStagingHost(const std::string& host);
    static std::string systemLanguage(const std::string& preferred);

    // ---- the router: one row per channel, key and value of the routing table
    enum class Route {
        Interpret,         // hand the record to the interpreter
        Nothing,           // a listed row that does nothing
        Disclaimer,        // terms accepted
        EnableBluetooth,   // ask the system to switch Bluetooth on
        Seite2Loaded,      // start page 2 shown
        Seite2Ok,          // start page 2 confirmed
        LanguageChosen,    // "Sprache=" and the code
        ConfigWord,        // "CONFIG_" and the value
        Rebuild,           // go(false)
        FeedbackClosed,    // the end feedback's OK
        RadarHide,         // the connection screen shows its entry
        RadarRestart,      // a Bluetooth error while the radar shows
        Error,             // errorHandler
    };
    // The row that a record on a channel matches; none for an unlisted one.
    static std::optional<Route> findRoute(const std::string& channel, const Value& record);
    void handleSignalSender(const std::string& channel, const Value& record);

    // ---- error classification
    enum class Recovery { Reconnect, CloseBluetooth };
    struct RecoveryRow {
        const char* number;
        const char* trace;
        Recovery recovery;
    };
    static const RecoveryRow* findRecovery(const std::string& number);
    // The error number of a reported text ("1." alone without a text table).
    static std::string errorNumber(const ErrorStrings* texts, const std::string& reported);
    void errorHandler(const Value& record);
    void writeError(const std::string& message, const std::string& number);

    // ---- interpreter
    void interpretStringEvent(const Value& record);

    // ---- lifecycle
    void onDeactivate();
    void onActivate();
    // The key's default handling is prevented when this gives false.
    bool keyDown(int keyCode);
    void stopAppend();
    void downExit();
    void BTerror_mcHandler();
    void _BTerror_mcHandler(bool reconnect);
    void BTerror_mcHandlerCloseBT();

    // ---- screen set and gallery
    void go(bool reset);
    void allButtonsInvisible();
    void allButtonsVisible();
    void galleryVisibleTrue();
    void galleryVisibleFalse();
    void newNavyVisibleTrue();
    void newNavyVisibleFalse();
    void navigationVisibleTrue();
    void navigationVisibleFalse();
    void setSeite2BestaetigtTrue();
    void scanVisibleTrue();
    void scanVisibleFalse();
    int welcheSeite(const std::string& name);
    // The first button of the programme in catalogue order; none when no button has it.
    std::optional<std::string> getIconNameFromPrnr(int prnr);

    // ---- start-up steps (called by the platform's reports; public for the app's tests)
    void main_continue();
    void handleSender(const std::string& message);
    void onEnteringFrame();

    // ---- placed children
    std::shared_ptr<Sprite> background_mc;
    std::shared_ptr<StartLogo_sym> startLogo_mc;
    std::shared_ptr<service_sym> service_mc;
    std::shared_ptr<hilfe> hilfe_mc;
    std::shared_ptr<radar_sym> radar_mc;
    std::shared_ptr<Scan_sym> BTerror_mc, reScanBut_mc, habenMivraBut_mc;
    std::shared_ptr<interessiert_sym> interessiertBut_mc;
    std::shared_ptr<disclaimer_sym> disclaimer_mc;
    std::shared_ptr<Sprite> activityCircle_mc;
    std::shared_ptr<kontakt_sym> kontakt_mc, impressum_mc, datenschutz_mc;
    std::shared_ptr<therapeuthenTan_sym> therapeuthenTan_mc;
    std::shared_ptr<kvtSharedObject_sprite> soMain_mc;
    std::shared_ptr<alert_sym> alert_mc;
    std::shared_ptr<Loading_sym> loading_mc;
    std::shared_ptr<prnrFeedback_sym> prnrFeedback_mc;
    // ---- made at construction, kept hidden or placed by others
    std::shared_ptr<intensitaet> intensitaet_mc;
    std::shared_ptr<info_btn> infobtn_mc;
    std::shared_ptr<BleStop_btn> bleStopBtn_mc;
    std::unique_ptr<LocalNotification> myLocalNotification;
    // ---- the screen set of `go`
    std::shared_ptr<imageHolder_sym> gallery_items;
    std::shared_ptr<stepping_sym> stepping_mc;
    std::shared_ptr<navy_sym> navigation_mc;
    std::shared_ptr<newNavi_sym> newNavi_mc;
    std::shared_ptr<header_sym> header_mc;
    std::shared_ptr<willkommen_sym> willkommen_mc;
    std::shared_ptr<backHolder_sym> backToNewNavi_mc;
    std::shared_ptr<BleStop_btn> bleStopButton;

    // ---- shared state
    const std::string IP;
    bool DEBUG = false;
    bool STAGING = false;
    Programme* meineProgramme = nullptr;  // the catalogue singleton, from the first frame on
    ErrorStrings* myError = nullptr;      // the catalogue's text table, once it has reached Main
    std::vector<std::string> version_arr;
    std::vector<std::string> osString_arr;
    Value invokeParameterObject = Value::record({});
    // The key of the address to open after the feedback of a linked run.
    inline static const std::string LINK_CALLBACK_KEY = "callback";
    bool firstScan_bol = true;
    bool sliding = false;
    bool seite2Bestaetigt = false;
    bool umInitialisieren = false;
    bool erstStart_bol = false;
    int currentGalleryItem = 1, targetGalleryItem = 1, totalGalleryItems = 1;
    bool socketIoErrorNotConfirmed = true;
    bool SOEXIT = false;
    bool XMLPOSTUPDATE = false;
    bool BUTTONSENABLED = true;
    std::unique_ptr<Timer> rssiTimer, startProgrammTimer, stopProgrammTimer;
    // Phases of the start-up, as the listeners registered show them.
    bool continued() const { return continued_; }
    bool firstFrameArmed() const { return frameArmed_; }
    bool firstFrameDone() const { return frameDone_; }

    // ---- the run: programme start and stop (main_start_stop.cpp), the devices' answers
    // (main_answers.cpp), the resynchronisation (main_resync.cpp) and the interpreter's words
    // of the run (main_words_run.cpp)
    using ParameterRow = std::array<int, 20>;
    inline static const std::string BATT_LOAD_KEY = "BattLoad!";
    inline static const std::string TWO_DEVICES_KEY = "Dieses Programm erfordert 2 Mivras!";
    inline static const std::string FIRMWARE_CHECK_KEY = "firmwareXmlCheckFailed";
    inline static const std::string TWO_DEVICE_FIRMWARE_KEY = "2KFirmwareRequirementError";
    inline static const std::string END_QUESTION_KEY = "Programm wirklich beenden?";
    inline static const std::string MISSING_FIRMWARE_KEY = "FehlendeFirmwareUnterstuetzung";
    inline static const std::string BATTCANCEL = "BATTCANCEL";
    inline static const std::string PROGCANCEL = "PROGCANCEL";
    inline static const std::string PROGRAMMENDE_OK = "PROGRAMMENDE_OK";
    inline static const std::string PROGRAMMENDE_NO = "PROGRAMMENDE_NO";
    inline static const std::string HILFE_OK = "Hilfe_OK";
    inline static const std::string HILFE_WEITER = "Hilfe_Weiter";
    inline static const std::string LOCATIONENDAPPOK = "LOCATIONENDAPPOK";
    inline static const std::string LOCATIONENDAPPCANCEL = "LOCATIONENDAPPCANCEL";
    inline static const std::string CONFIG_BLESWITCH_NOK = "CONFIG_BLESWITCH_NOK";
    inline static const std::string BLESTOP_OK = "BLESTOP_OK";
    inline static const std::string BLESTOP_CANCEL = "BLESTOP_CANCEL";
    inline static const std::string TYPE_1K = "1K";
    inline static const std::string TYPE_2K = "2K";
    inline static const std::string REF_NONE = "NA";  // a programme without a reference programme
    static const std::string RESCALED_BATTERY_FIRMWARE;
    static constexpr double SCHWELLE = 30;  // contact: above it the impedance shows white

    struct UtcDate {
        int day, month, year;  // year with four digits
    };
    static UtcDate utcDate(double msSinceEpoch);
    static std::string rowText(const ParameterRow& row);
    // The battery as shown for generator firmware "226".
    static int rescaleBattery(int value);
    static std::uint32_t contactColour(double impedance);
    static double haltedRingAngle(double elapsedSeconds, double durationSeconds);
    static bool firmwareBelow(const std::string& text, int version);
    // Hides a screen or control of the set when it has been made.
    static void hideIf(const std::shared_ptr<DisplayObject>& o);
    // The answer code of one or two devices' answer texts (the hub's choice); none for a pair
    // that the run mode does not decide.
    std::optional<std::string> answerCode(const std::string& textA, const std::string& textB) const;

    void mc_clicked(const std::shared_ptr<dynButton_sym>& button);
    void starteProgramm(const std::shared_ptr<dynButton_sym>& button);
    void startProgrammTimerHandler();
    void _starteProgramm(const std::shared_ptr<dynButton_sym>& button);
    void stopProgrammHandler();
    void _stopProgramm();
    void programmEndeOK(const std::vector<std::string>& words);
    bool isBatteryLoading(int batteryA, int batteryB = 100) const;
    bool firmwareXmlCheck(int programmeNumber) const;
    void aktualisiereGUI(const Messwerte& a, const std::optional<Messwerte>& b);
    // The gallery's programme-button operations the run uses.
    void allButtonsAddEventHandler();
    void allButtonsClickable();
    void butEnableClick();
    void setAllButtonsDauer();
    void moveGalleryToSeite(int page);
    void _backToNewNavy();

    // The buttons and the rows of the last start (rows owned by the catalogue, buttons by the gallery).
    std::shared_ptr<dynButton_sym> bufferStart_mc;
    ParameterRow* aktuellesProgramm_arr = nullptr;
    ParameterRow* aktuellesProgramm_B_arr = nullptr;
    int programmNr = -1, programmNr_B = -1;
    int anwendungsDauer = 5000;  // seconds
    int aktuelleIntensitaet = 0;
    int anzahlSteps = 0, stepNr = 0;
    bool batteryLoading = false;
    bool halted_bol = false;
    bool rssiPending = false;
    bool notRSSIReason = true;
    bool blnPrNrFeedbackSound = false;
    bool Listeleer = false;
    bool habenMivraBeantwortet = false;
    bool blestop_bln = false;
    std::string strMcClickedName, merk_name;
    std::vector<std::string> inStrCpy_arr;
    std::optional<Messwerte> messwerteArr, messwerte_B_Arr;

    // ---- the menu and the back navigation (main_navigation.cpp), gallery paging and the
    // signal poll (main_paging_poll.cpp), the app link (main_app_link.cpp), the words of the
    // settings, the server link and the therapist access (main_words_settings.cpp)
    inline static const std::string THERAPIST_HINT_KEY = "TherapeutenHinweistext";
    inline static const std::string STOP_STIMULATION_KEY = "Stoppe Stimulation!";
    inline static const std::string UNKNOWN_PROGRAMME_KEY = "UnbekanntesProgramm";
    inline static const std::string WRONG_MODE_KEY = "FalscherModus";
    inline static const std::string NO_CONNECTION_KEY = "No Connection!";
    inline static const std::string UNSUPPORTED_DEVICE_TOAST = "This device type is not supported";
    inline static const std::string LINK_SCHEME = "zuravodevirezu";
    inline static const std::string LINKSTOP_OK = "LINKSTOP_OK";
    inline static const std::string LINKSTOP_CANCEL = "LINKSTOP_CANCEL";
    inline static const std::string HIDEGALLERY = "hidegallery";
    static constexpr int slideStepSchritte = 5;

    void interpretDataEvent(const std::string& befehl, const std::string& data);
    void Second_fixRowClickedVisibilities();
    // The settings row's opening of the dialog, at once or once the random value is in.
    void openSettingsFromMenu();
    void zeigeHinweistext(int page);
    void backToNewNavi_mcHandler();
    void reScanBut_mcHandler();
    void rescanBT();
    void habenMivraHandler();
    // The buttons of a scan that found nothing, by whether "Haben Mivra" was answered.
    void showEmptyScanButtons();
    void interessiertMivraHandler();
    void bleStopButton_mcHandler();
    // A swipe: offsetX +1 towards the right (back a page), -1 towards the left.
    void fl_SwipeToGoToNextPreviousFrame(int offsetX, int offsetY);
    void slideLeft();
    void slideRight();
    void moveGalleryLeft();
    void moveGalleryRight();
    void slideFrame(int direction);
    void endSlide();
    // Only the buttons of the pages `current` and its neighbour towards the slide stay shown.
    void allButtonsVisible_reduced(bool show, int current, bool towardsRight);
    void updateRssihandler();
    void doBtLeService();

    // The app link: its parts, and its parameters once taken apart.
    struct LinkParts {
        std::string scheme, path;
        std::optional<std::string> query;
    };
    static LinkParts splitLink(const std::string& text);
    static std::string decodeData(const std::string& text, bool keepDots = false);
    // The origin as the run's record carries it: a plain token, else "AS".
    static std::string linkOrigin(const Value& origin);
    void onInvoke(const std::vector<std::string>& arguments);
    void checkStartMitParameter();
    bool blnParamerterStart = false;
    int maxSlideCounter = slideStepSchritte, slideCounter = 0;

private:
    void setupRemoteConfig();
    void fetch_completeHandler();
    void fetch_errorHandler();
    void deleteOldTraceFiles();
    bool testPermissionOS();
    void armFirstFrame();
    void generateVersionTrace();
    void fullVersionString();
    std::string osName() const;
    std::string gui(const std::string& key) const;
    void trace(const std::string& tag, const std::string& text = "") const;
    void showAlert(const std::string& text, bool ok, bool cancel, bool no, const std::string& okAnswer,
                   const std::string& cancelAnswer = "", const std::string& noAnswer = "");
    // The router on a signal; `owner` is the display object that holds the signal (none
    // for a singleton's), so that a replaced screen's subscription is not touched later.
    void subscribe(ChannelSignal& signal, const std::shared_ptr<const void>& owner = nullptr);
    void unsubscribe(ChannelSignal& signal);
    void onSeite2Ok();
    // The interpreter's stages.
    void stageStepping(const std::string& text);
    void stageWhole(const std::string& text);
    void stageLanguage(const std::string& text);
    void stagePageCatchUp();
    void stageFirstWord(const std::string& word);
    void stageAnswer(const std::string& code, const Value& record);
    // The run's words of stages 2 and 5 and what they do.
    void runWholeWords(const std::string& text);
    void runFirstWords(const std::string& text, const Value& record);
    void pageMove(int page);
    void versionReport();
    void emptyScan();
    void bluetoothClosed();
    void connectionMade();
    void connectionLost();
    void brokenLink(const Value& record);
    void backToInformation();
    // The answers of stage 6 (fields of device A and B; B's empty without its answer).
    void onGeneratorStarted(const std::vector<std::string>& a, const std::vector<std::string>& b);
    void onGeneratorHalted(const std::vector<std::string>& a, const std::vector<std::string>& b);
    void onGeneratorContinued(const std::vector<std::string>& a, const std::vector<std::string>& b);
    void onGeneratorStopped(const std::vector<std::string>& a, const std::vector<std::string>& b);
    void onMesswerte(const std::vector<std::string>& a, const std::vector<std::string>& b);
    void onIntensityAnswer(const std::vector<std::string>& a, const std::vector<std::string>& b);
    // The Bluetooth-off button: shown while every connected device can switch its radio off.
    void bleStopRule();
    void connectRunTimers();
    static bool storedProgrammeTextEmpty();
    void showPlayDialog(const std::shared_ptr<dynButton_sym>& button, double remainingSeconds);
    // The resynchronisation of a reconnection works from the values read before the link went
    // (kept here until the first values read after it). When those first values show device A
    // in another run state or with another programme (ended, halted, continued or replaced
    // from another phone meanwhile), the dialog and the running button of the old values go
    // and the screens are resynchronised with the new values.
    static bool changedDuringLoss(const Messwerte& before, const Messwerte& now);
    void dropResyncOfOldValues();
    std::optional<Messwerte> valuesOfReconnectResync;
    void serveHeldRequest();
    // A settings or therapist request still waiting for the random value is dropped when the
    // user leaves the screen it was asked from.
    void dropHeldRequest();
    // Catalogue lookups of the run: the `Typ` of the programme at an index, the `Ref` of a
    // button's programme (the one named as the button without its "_mc", upper-cased; "" for none).
    std::string programmeType(int index) const;
    std::string referenceOf(const std::string& buttonName) const;
    // Words of the catalogue and the settings.
    void xmlGeladen();
    void xmlPostUpdate();
    // Screen set helpers.
    template <class T>
    std::shared_ptr<T> replaceScreen(std::shared_ptr<T>& field, const std::string& name);
    void retireAlert(const std::shared_ptr<alert_sym>& old);
    void relabelScanButtons();

    // Listeners of the menu, the swipes and the app link, added at construction.
    void listenNavigation();
    // The taps of the back button, the scan buttons and the Bluetooth-off button (by `go`).
    void wireNavigation();
    void settingsFirstWords(const std::string& word);
    void socketClosed();
    void raiseScreen(const std::shared_ptr<DisplayObject>& screen);
    void linkStopAnswer(bool ok);
    ListenerId slideFrame_ = 0, swipeId_ = 0, invokeId_ = 0;
    bool slidingLeft_ = false;
    bool linkStopAsked_ = false;  // the question before stopping another programme is up
    std::string originBeforeLink_;
    bool continued_ = false;
    bool frameArmed_ = false;
    bool frameDone_ = false;
    struct Routed {
        ChannelSignal* signal;
        ListenerId id;
        std::weak_ptr<const void> owner;
        bool owned;
    };
    std::vector<Routed> routed_;  // the router's subscriptions
    ListenerId remoteComplete_ = 0, remoteError_ = 0;
    ListenerId frameListener_ = 0;
    ListenerId activateId_ = 0, deactivateId_ = 0, exitingId_ = 0;
    ListenerId sampleErrorId_ = 0, stringEventId_ = 0, dataEventId_ = 0, stageKeyId_ = 0;
    std::vector<std::shared_ptr<alert_sym>> retiredAlerts_;  // replaced while an OK answer was pending
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mivra
