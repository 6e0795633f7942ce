// Start-up: construction, the remote configuration and the end-of-life state, the second
// half (main_continue), the runtime-permission step, the first frame that opens the
// catalogue and the server link, and the one-string Sender messages.
#include <QFile>

#include <cctype>
#include <regex>

#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/programme.h"
#include "catalogue/server_link.h"
#include "core/alert_sym.h"
#include "core/app_events.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "core/version.h"
#include "device/bluetooth_core.h"
#include "native/android_native_device_info_test_class.h"
#include "native/local_notification.h"
#include "native/perms.h"
#include "native/toast.h"
#include "native/uncaught_errors.h"
#include "platform/app_invocations.h"
#include "platform/crash_reporter.h"
#include "platform/lifecycle.h"
#include "platform/platform_profile.h"
#include "platform/remote_config.h"
#include "runtime/display/display_events.h"
#include "runtime/display/stage.h"
#include "runtime/storage.h"
#include "screens/all_symbols.h"
#include "screens/first_pages.h"
#include "screens/hilfe.h"
#include "screens/intensitaet.h"
#include "screens/kontakt_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/prnr_feedback_sym.h"
#include "screens/radar_sym.h"
#include "screens/small_controls.h"
#include "screens/stepping_sym.h"
#include "service/service_sym.h"

namespace mivra {

namespace {
// The settings store's configuration types and their end-of-life bits.
struct ConfigTypeBit {
    // Compared by exact, case-sensitive equality with the settings' configType in
    // getConfigTypeValue.
    const char* type;
    // One bit of the end-of-life mask, so the values have to be distinct powers of two for a mask
    // to name each row by itself.
    int bit;
};
// Because each row owns a bit, one number can end several types at once: a mask of 6 is 2 + 4,
// which ends NM and MM and leaves MC running.
constexpr ConfigTypeBit kConfigTypeBits[] = {{"", 1}, {"NM", 2}, {"MM", 4}, {"MC", 8}};
// Given to a type that has no row in the table. It equals the first row's bit, so an unknown type
// ends together with that row.
constexpr int kUnknownConfigTypeBit = 1;

// Host names that mark a staging server.
constexpr const char* kStagingWords[] = {"staging", "development", "beta"};

// Phone language codes the catalogue spells differently.
struct LanguageAlias {
    // Has to be upper case, since systemLanguage converts the code to upper case before it
    // compares.
    const char* phone;
    const char* catalogue;
};
// Codes without a row pass through systemLanguage unchanged apart from their case.
constexpr LanguageAlias kLanguageAliases[] = {{"DE", "GE"}, {"FIL", "PH"}};

// Creates a child, names it and adds it on top of the children added so far, so the order of the
// place calls in the constructor is the stacking order. The caller keeps the returned pointer in a
// member to reach the child later.
template <class T, class... Args>
std::shared_ptr<T> place(Main& main, const std::string& name, Args&&... args) {
    auto child = std::make_shared<T>(std::forward<Args>(args)...);
    child->setName(name);
    main.addChild(child);
    return child;
}
}  // namespace

// Builds the whole child tree before it asks for the remote configuration, because the end of that
// fetch leads to main_continue, which uses service_mc, soMain_mc, alert_mc and others without
// testing them for null. The intensity screen, info button and stop button are created here but
// not added as children.
Main::Main(std::string serverHost) : IP(std::move(serverHost)) {
    // Settings first: the notification object reads the stored switch and so makes the
    // settings record with its creation values on a first run, before anything reads the
    // end-of-life mask (which reads as "every type ended" while no record exists).
    MySharedObject::getInstance();
    myLocalNotification = std::make_unique<LocalNotification>();
    UserTrace::getInstance();
    intensitaet_mc = std::make_shared<intensitaet>();
    intensitaet_mc->setName("intensitaet_mc");
    intensitaet_mc->setVisible(false);
    infobtn_mc = std::make_shared<info_btn>();
    infobtn_mc->setVisible(false);
    bleStopBtn_mc = std::make_shared<BleStop_btn>();
    bleStopBtn_mc->setVisible(false);
    // Eleven places, addressed by fixed index in fullVersionString and versionReport.
    version_arr.assign(11, "");

    // The children placed with the controller, bottom to top.
    background_mc = place<Sprite>(*this, "background_mc");
    radar_mc = place<radar_sym>(*this, "radar_mc");
    radar_mc->setVisible(false);
    BTerror_mc = place<Scan_sym>(*this, "BTerror_mc");
    reScanBut_mc = place<Scan_sym>(*this, "reScanBut_mc");
    habenMivraBut_mc = place<Scan_sym>(*this, "habenMivraBut_mc");
    interessiertBut_mc = place<interessiert_sym>(*this, "interessiertBut_mc");
    // All four buttons get the same centred x and share two rows, 560 and 640. BTerror_mc and
    // habenMivraBut_mc lie on one spot, reScanBut_mc and interessiertBut_mc on the other, so a
    // pair shown together would overlap.
    for (DisplayObject* b : std::initializer_list<DisplayObject*>{BTerror_mc.get(), reScanBut_mc.get(),
                                                                 habenMivraBut_mc.get(), interessiertBut_mc.get()}) {
        b->setX((appWidth - Scan_sym::kWidth) / 2);
        b->setVisible(false);
    }
    BTerror_mc->setY(560);
    reScanBut_mc->setY(640);
    habenMivraBut_mc->setY(560);
    interessiertBut_mc->setY(640);
    service_mc = place<service_sym>(*this, "service_mc");
    kontakt_mc = place<kontakt_sym>(*this, "kontakt_mc");
    impressum_mc = place<kontakt_sym>(*this, "impressum_mc");
    datenschutz_mc = place<kontakt_sym>(*this, "datenschutz_mc");
    for (auto* page : {kontakt_mc.get(), impressum_mc.get(), datenschutz_mc.get()}) page->setVisible(false);
    therapeuthenTan_mc = place<therapeuthenTan_sym>(*this, "therapeuthenTan_mc");
    therapeuthenTan_mc->setVisible(false);
    // The start logo and its second page cover the scan screen until page 2 is confirmed.
    startLogo_mc = place<StartLogo_sym>(*this, "startLogo_mc");
    hilfe_mc = place<hilfe>(*this, "hilfe_mc");
    disclaimer_mc = place<disclaimer_sym>(*this, "disclaimer_mc");
    disclaimer_mc->setVisible(false);
    prnrFeedback_mc = place<prnrFeedback_sym>(*this, "prnrFeedback_mc");
    prnrFeedback_mc->setVisible(false);
    loading_mc = place<Loading_sym>(*this, "loading_mc");
    loading_mc->setVisible(false);
    activityCircle_mc = place<circle_in_circle_stage>(*this, "activityCircle_mc");
    activityCircle_mc->setX(appWidth / 2);
    activityCircle_mc->setY(appHeight / 2);
    soMain_mc = place<kvtSharedObject_sprite>(*this, "soMain_mc");
    soMain_mc->setVisible(false);
    alert_mc = place<alert_sym>(*this, "alert_mc");
    alert_mc->setVisible(false);

    // 1. to 7.
    DEBUG = platform::PlatformProfile::current().debugBuild;
    Stati::getInstance();  // the stage is handed over once Main is on it (addedToStage)
    // The constructor runs before Main can have been added to a stage, so the stage is passed on
    // when this event reports it.
    addEventListener(DisplayEvent::ADDED_TO_STAGE, [this](Event&) {
        if (auto* s = stage()) Stati::getInstance().giveStage(s);
    });
    deleteOldTraceFiles();
    STAGING = isStagingHost(IP);
    auto& crash = platform::CrashReporter::instance();
    // Collection is switched on after initialize has succeeded and isConfigured has confirmed it.
    // The && keeps isConfigured from being asked after a failed initialisation. Every other
    // outcome is traced and the start goes on without crash reports.
    if (!crash.isSupported()) {
        trace(tags::kConstructor, "crash reporting is not supported");
    } else if (crash.initialize() && crash.isConfigured()) {
        crash.setCollectionEnabled(true);
    } else {
        trace(tags::kConstructor, "crash reporting is not configured");
    }
    setupRemoteConfig();
    UncaughtErrors::listen();
}

// Clears the shared alive flag first, then takes back the listeners whose ids were kept. The
// Sender subscriptions and the stage's key listener are not removed here; their lambdas test the
// flag and return before they touch this object.
Main::~Main() {
    *alive_ = false;
    // An owned signal lives inside a screen object. If that owner has expired, the signal went
    // with it and its pointer must not be followed. Signals registered without an owner are
    // removed unconditionally.
    for (auto& r : routed_)
        if (!r.owned || !r.owner.expired()) r.signal->remove(r.id);
    auto& remote = platform::RemoteConfig::instance();
    remote.complete.remove(remoteComplete_);
    remote.error.remove(remoteError_);
    auto& life = platform::Lifecycle::instance();
    life.activate.remove(activateId_);
    life.deactivate.remove(deactivateId_);
    life.exiting.remove(exitingId_);
    // onEnteringFrame made Main the event parent of the catalogue, which comes from getInstance
    // and is not owned here. Without this reset its bubbling errors would be sent to a destroyed
    // object.
    if (meineProgramme) meineProgramme->setEventParent(nullptr);
    if (invokeId_) platform::AppInvocations::instance().removeListener(invokeId_);
    UncaughtErrors::stopListening();
}

// ---- end-of-life state

int Main::getConfigTypeValue(const std::string& type) {
    // A linear search with a fallback: "MM" gives 4, and a type such as "XX" that matches no row
    // gives 1.
    for (const auto& row : kConfigTypeBits)
        if (type == row.type) return row.bit;
    return kUnknownConfigTypeBit;
}

// Tells whether the configured type has reached its end of life, by testing the type's bit in the
// stored mask. With type NM (bit 2), a mask of 6 gives 6 & 2 = 2 and so true, while a mask of 5
// gives 5 & 2 = 0 and so false.
bool Main::eolState() {
    auto& so = MySharedObject::getInstance();
    // The bit test needs an integer, so the stored number is converted first.
    const auto mask = static_cast<std::int64_t>(so.eolValue());
    return (mask & getConfigTypeValue(so.configType())) != 0;
}

// A host counts as staging if it contains one of the staging words anywhere, in lower case as
// listed, or if it is a plain dotted IPv4 address. The result feeds STAGING, which makes the first
// frame show a toast.
bool Main::isStagingHost(const std::string& host) {
    for (const char* word : kStagingWords)
        if (host.find(word) != std::string::npos) return true;
    static const std::regex ipv4(R"(^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$)");
    std::smatch m;
    if (!std::regex_match(host, m, ipv4)) return false;
    // The pattern allows any one to three digits per part, so the range is checked here: 255
    // passes and 300 does not. Three digits at most also means std::stoi cannot overflow.
    for (int i = 1; i <= 4; ++i)
        if (std::stoi(m[i].str()) > 255) return false;
    return true;
}

// Turns a phone language tag into the catalogue's code: "de-AT" is cut at the hyphen to "de",
// raised to "DE" and mapped to "GE". A tag without a hyphen is kept whole, so "en" becomes "EN".
// An empty tag stays empty.
std::string Main::systemLanguage(const std::string& preferred) {
    std::string code = preferred.substr(0, preferred.find('-'));
    // The cast to unsigned char is required because std::toupper is undefined for negative values,
    // which a plain char may hold.
    for (auto& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& alias : kLanguageAliases)
        if (code == alias.phone) return alias.catalogue;
    return code;
}

// Removes the trace and error files that an earlier run left in storage. The result of remove is
// ignored, so a file that cannot be deleted does not hold up the start.
void Main::deleteOldTraceFiles() {
    for (const auto& name : {TRACE_FILE, ERROR_FILE}) {
        const auto path = QString::fromStdString(Paths::inStorage(name));
        if (QFile::exists(path)) QFile::remove(path);
    }
}

// ---- remote configuration: one main_continue whichever way the fetch ends

void Main::setupRemoteConfig() {
    // Missing support is traced but does not end the method: the listeners are still added and the
    // fetch is still requested, because main_continue is reached through one of the two handlers.
    auto& remote = platform::RemoteConfig::instance();
    if (!remote.isSupported()) trace(tags::kSetupRemoteConfig, "remote configuration is not supported");
    // The state from the stored mask is set before the fetch. If the fetch fails, this value stays
    // in force.
    Stati::getInstance().setEol(eolState());
    remote.setDefaults({});
    remote.setMinimumFetchInterval(kMinimumFetchIntervalSeconds);
    // The handlers receive the flag along with this, so a result that arrives after the destructor
    // has cleared it is dropped.
    const auto alive = alive_;
    remoteComplete_ = remote.complete.add([this, alive] {
        if (*alive) fetch_completeHandler();
    });
    remoteError_ = remote.error.add([this, alive](const std::string& why) {
        if (!*alive) return;
        trace(tags::kFetchError, why);
        fetch_errorHandler();
    });
    // Comes last so that both listeners are in place, even if the result is reported during the
    // call.
    remote.fetchAndActivate();
}

// Takes over the fetched end-of-life mask, then goes on through fetch_errorHandler, which closes
// the fetch for success and failure alike.
void Main::fetch_completeHandler() {
    auto& remote = platform::RemoteConfig::instance();
    auto& so = MySharedObject::getInstance();
    // Converted to double for the comparison with the stored value, so an unchanged mask is not
    // written again.
    const auto value = static_cast<double>(remote.getInteger(EOL_VALUE_KEY));
    if (value != so.eolValue()) {
        // The new mask must be stored before eolState is called, since eolState reads it back from
        // the settings.
        so.setEolValue(value);
        Stati::getInstance().setEol(eolState());
    }
    so.flushSO();
    fetch_errorHandler();
}

// The common end of the fetch, despite its name. It drops both listeners, so a later result is not
// heard, and starts the second half of the start-up.
void Main::fetch_errorHandler() {
    auto& remote = platform::RemoteConfig::instance();
    remote.complete.remove(remoteComplete_);
    remote.error.remove(remoteError_);
    if (continued_) return;  // each start goes on once
    main_continue();
}

// ---- second half of the start-up

void Main::main_continue() {
    trace(tags::kMainContinue);
    // Set before the rest of the work, so that a second arrival in fetch_errorHandler during this
    // method returns at once.
    continued_ = true;
    auto& so = MySharedObject::getInstance();
    auto& stati = Stati::getInstance();
    auto& profile = platform::PlatformProfile::current();
    // 1. to 4.
    service_mc->setThisNotification(myLocalNotification.get());
    // The Bluetooth extension's debug switch, from the settings, before its first initialisation.
    bluetoothCore::getInstance().extensionDebug = so.bleDebug();
    myLocalNotification->setActive(so.notification());
    stati.setShowStati(true);
    stati.setCorrectxmlversion(true);
    // The phone's first preferred language decides; an empty list yields an empty code.
    stati.setSystemsprache(systemLanguage(profile.languages.empty() ? "" : profile.languages.front()));
    // While this is true stagePageCatchUp returns at its first test, so no page catch-up begins
    // during the start.
    sliding = true;
    erstStart_bol = true;
    // 5. The timers; their handlers belong to the poll and the programme start and stop.
    rssiTimer = std::make_unique<Timer>(updateRSSITimer, 0);
    startProgrammTimer = std::make_unique<Timer>(startDelay, 1);
    stopProgrammTimer = std::make_unique<Timer>(stopDelay, 0);
    connectRunTimers();
    listenNavigation();
    // 7. Bubbling events of the children.
    sampleErrorId_ = addEventListener(meinSampleError::SAMPLE_ERROR, [this](Event& e) {
        if (auto* error = dynamic_cast<meinSampleError*>(&e)) {
            trace(tags::kErrorHandlerEv);
            errorHandler(Value::record({{"key", Value("errorHandlerEv")}, {"value", Value(error->data)}}));
        }
    });
    // 8. to 11.
    if (auto* s = dynamic_cast<Stage*>(stage())) {
        // These settings and the key listener are skipped when Main is not on a Stage at this
        // moment, since the cast then gives null.
        s->settings().scaleMode = stage_scale::EXACT_FIT;
        s->settings().align = stage_align::TOP;
        s->settings().autoOrients = true;
        s->settings().aspectRatio = stage_aspect::PORTRAIT;
        s->settings().gestureInput = true;
        const auto alive = alive_;
        stageKeyId_ = s->addEventListener(KeyboardEvent::KEY_DOWN, [this, alive](Event& e) {
            if (!*alive) return;
            auto* key = dynamic_cast<KeyboardEvent*>(&e);
            // A false result from keyDown cancels the key's default action.
            if (key && !keyDown(key->keyCode)) e.preventDefault();
        });
    }
    auto& life = platform::Lifecycle::instance();
    life.setExecuteInBackground(true);
    // Keeps the screen on from here. The stepping stop word in stageStepping sets the idle mode
    // back to normal.
    life.setSystemIdleMode(platform::idle::KEEP_AWAKE);
    const auto alive = alive_;
    exitingId_ = life.exiting.add([this, alive] {
        if (*alive) trace(tags::kOnExiting, "onExiting");
    });
    activateId_ = life.activate.add([this, alive] {
        if (*alive) onActivate();
    });
    // 12. The permission step.
    if (!testPermissionOS()) {
        // No runtime permission has to be awaited, so the grid is built now and the getGrid test
        // below arms the first frame straight away.
        soMain_mc->setGrid();
    } else {
        Perms::preStart(profile.majorVersion());
        // The listener has to be attached before startMe, or an answer given during that call
        // would be lost. The permissionOK answer then builds the grid and arms the first frame in
        // handleSender.
        Perms::sender()->messageChanged.add(this, [this, alive](const std::string& m) {
            if (*alive) handleSender(m);
        });
        Perms::startMe();
    }
    // 13. to 17.
    if (soMain_mc->getGrid()) armFirstFrame();
    activityCircle_mc->setVisible(false);
    // Senders carry one plain string and go to handleSender, while the channel signals below carry
    // a channel and a record and go to handleSignalSender.
    auto listen = [this, alive](Sender& sender) {
        sender.messageChanged.add(this, [this, alive](const std::string& m) {
            if (*alive) handleSender(m);
        });
    };
    listen(soMain_mc->sender);
    listen(soMain_mc->config_mc()->sender);
    listen(*myLocalNotification->sender);
    listen(service_mc->sender);
    subscribe(soMain_mc->signal, soMain_mc);
    subscribe(alert_mc->signal, alert_mc);
    subscribe(hilfe_mc->signal, hilfe_mc);
    subscribe(intensitaet_mc->signal, intensitaet_mc);
    subscribe(prnrFeedback_mc->signal, prnrFeedback_mc);
    service_mc->setVisible(false);
}

// Routes a channel signal to handleSignalSender, at most once per signal, so that one message is
// not handled twice. The owner is the object that contains the signal. It is noted so the
// destructor can tell whether the signal still exists; without an owner the signal is taken to
// outlive Main.
void Main::subscribe(ChannelSignal& signal, const std::shared_ptr<const void>& owner) {
    for (const auto& r : routed_)
        if (r.signal == &signal) return;  // heard already
    const auto alive = alive_;
    const ListenerId id = signal.add([this, alive](const std::string& channel, const Value& record) {
        if (*alive) handleSignalSender(channel, record);
    });
    routed_.push_back({&signal, id, owner, owner != nullptr});
}

// Returning right after the erase is required, because erase invalidates the iterator. It is also
// enough, since subscribe allows one entry per signal. An unknown signal is ignored.
void Main::unsubscribe(ChannelSignal& signal) {
    for (auto it = routed_.begin(); it != routed_.end(); ++it) {
        if (it->signal != &signal) continue;
        signal.remove(it->id);
        routed_.erase(it);
        return;
    }
}

// Returns true when the start has to wait for runtime permissions, which is the case on Android
// from major version 6. On the way it also records the platform name and the device XML, and on
// iOS it requests the notification authorisation.
bool Main::testPermissionOS() {
    const std::string version = platform::PlatformProfile::current().platformText();
    // Expects one word and four comma-separated numbers, for example "Android 13,0,0,0". Any other
    // text returns false before osString_arr is filled; fullVersionString fills it later if
    // needed.
    static const std::regex form(R"(^\w+ \d+,\d+,\d+,\d+$)");
    if (!std::regex_match(version, form)) {
        trace(tags::kTestPermissionOS, "Unable to match RegExp.");
        return false;
    }
    osString_arr = {version.substr(0, version.find(' '))};
    AndroidNativeDeviceInfoTestClass info(false);
    // Must come before osName, which reads the OS_NAME element from this stored document.
    Stati::getInstance().setDevice_XML(info.deviceInfo());
    const std::string os = osName();
    if (os == OS_ANDROID) return platform::PlatformProfile::current().majorVersion() >= 6;
    if (os == OS_IOS) myLocalNotification->requestAuthorisation();
    return false;
}

// pugixml returns an empty string, not null, for a missing child, so the conversion to std::string
// is valid even without an OS_NAME element.
std::string Main::osName() const { return Stati::getInstance().device_XML().child_value("OS_NAME"); }

// Puts the catalogue and server set-up off until the next frame event and turns the start logo to
// its second page. It can be reached from main_continue and from handleSender, so frameArmed_ lets
// the first call through and stops the rest.
void Main::armFirstFrame() {
    if (frameArmed_) return;
    frameArmed_ = true;
    const auto alive = alive_;
    frameListener_ = addEventListener(DisplayEvent::ENTER_FRAME, [this, alive](Event&) {
        if (*alive) onEnteringFrame();
    });
    startLogo_mc->gotoSeite2();
}

// Acts on the plain strings from the permission step, the settings screens, the notifications and
// the service screen. An unrecognised message is traced and otherwise ignored.
void Main::handleSender(const std::string& message) {
    trace(tags::kHandleSender, "handleSender: " + message);
    if (message == Perms::permissionOK) {
        // Catches up on what main_continue does directly when no permission is needed: build the
        // grid, then arm the first frame.
        soMain_mc->setGrid();
        armFirstFrame();
        startLogo_mc->circleInCircle_mc()->setVisible(true);
        startLogo_mc->hinweis_mc()->setVisible(false);
        myLocalNotification->requestAuthorisation();
        pugi::xml_node info = Stati::getInstance().device_XML();
        std::string text;
        for (auto c : info.children()) text += std::string(c.name()) + "=" + c.child_value() + " ";
        trace(tags::kHandleSender, text);
    } else if (message == Perms::permissionNOK) {
        Perms::checkAgain();
    } else if (message == Perms::permissionNOKLimit) {
        // The waiting circle gives way to a notice and the confirmation text is hidden. This
        // branch does not arm the first frame, so the catalogue is not opened from here.
        startLogo_mc->circleInCircle_mc()->setVisible(false);
        startLogo_mc->hinweis_mc()->init(myError);
        startLogo_mc->hinweis_mc()->setVisible(true);
        startLogo_mc->affirmation_txt()->setVisible(false);
    } else if (message == service_sym::WORD_SO_CLEAR_PRE) {
        // As the string event the settings would bubble: the text in `data`.
        interpretStringEvent(Value::record({{"data", Value(message)}}));
        // Set after interpretStringEvent, so the interpreter still sees the earlier value while it
        // handles the word.
        umInitialisieren = true;
    } else if (message == service_sym::WORD_SO_CLEAR) {
        interpretStringEvent(Value::record({{"data", Value(message)}}));
    }
}

// ---- the first frame: the catalogue and the server link

void Main::onEnteringFrame() {
    // Guards the body in addition to removing the listener, so that it runs once even if a further
    // frame event is delivered.
    if (frameDone_) return;
    frameDone_ = true;
    trace(tags::kOnEnteringFrame, " onEnteringFrame");
    removeEventListener(frameListener_);
    const auto alive = alive_;
    // Deactivation is listened to from the first frame on, whereas activation has been listened to
    // since main_continue.
    deactivateId_ = platform::Lifecycle::instance().deactivate.add([this, alive] {
        if (*alive) onDeactivate();
    });
    loading_mc->setVisible(true);
    stringEventId_ = addEventListener(MeinStringEvent::ERGEBNIS_OK, [this](Event& e) {
        if (auto* s = dynamic_cast<MeinStringEvent*>(&e))
            interpretStringEvent(Value::record({{"data", Value(s->data)}}));
    });
    trace(tags::kOnEnteringFrame, soMain_mc->getAddress().value_or(Programme::NO_DEVICE));
    meineProgramme = &Programme::getInstance();
    // The server host and the language are set before the reading of the programme list starts
    // below.
    meineProgramme->init(IP);
    meineProgramme->setLanguage(soMain_mc->getOnlyLanguage());
    // The server link may be missing (no factory installed): the catalogue's alerts then
    // answer the router directly.
    if (!meineProgramme->mySocket()) subscribe(alert_mc->signal, alert_mc);
    // Evaluated anew, since the fetch may have changed the mask. Before the end of life the list
    // is read for the stored device address, or NO_DEVICE if there is none; after it the overload
    // without an address is used.
    if (!eolState())
        meineProgramme->startReadXMLFile(soMain_mc->getAddress().value_or(Programme::NO_DEVICE));
    else
        meineProgramme->startReadXMLFile();
    // Passed without an owner, so the destructor takes this listener off without a lifetime test.
    subscribe(meineProgramme->signal);
    service_mc->setProgramme();
    // The catalogue is not a display object; its bubbling errors go up through Main.
    meineProgramme->setEventParent(this);
    subscribe(service_mc->signal, service_mc);
    subscribe(startLogo_mc->signal, startLogo_mc);
    if (STAGING) Toast::show(STAGING_TOAST, 2000, Toast::CENTER, 0, TOASTY);
}

// ---- version trace

void Main::generateVersionTrace() {
    const auto& profile = platform::PlatformProfile::current();
    trace(tags::kGenerateVersionTrace, "generateVersionTrace Start" + std::string(66, '*'));
    trace(tags::kGenerateVersionTrace, "appId:" + profile.applicationId);
    trace(tags::kGenerateVersionTrace, "runtimeVersion:" + profile.platformText());
    trace(tags::kGenerateVersionTrace, "ANE Version: " + service_mc->aneVersion);
    trace(tags::kGenerateVersionTrace, "generateVersionTrace Ende" + std::string(66, '*'));
}

// Fills the version list by fixed position. Generator and device entries come from the service
// screen, those ending in _B from the second device. versionReport writes places 3, 4 and 7 to 10
// in the same order, so a changed position has to be changed in both methods.
void Main::fullVersionString() {
    const auto& profile = platform::PlatformProfile::current();
    // The firmware report may have left a shorter list.
    if (version_arr.size() < 11) version_arr.resize(11);
    version_arr[0] = profile.platformText();
    version_arr[1] = Version().thisVersion;
    version_arr[2] = service_mc->aneVersion;
    version_arr[3] = service_mc->verFirm();
    version_arr[4] = service_mc->verGen();
    // The catalogue pointer is set in the first frame; before that, places 5 and 6 stay empty.
    version_arr[5] = meineProgramme ? meineProgramme->progs_version : "";
    version_arr[6] = meineProgramme ? meineProgramme->progs_art : "";
    version_arr[7] = service_mc->readMac();
    version_arr[8] = service_mc->readMac_B().value_or(Programme::NO_DEVICE);
    version_arr[9] = service_mc->verFirm_B();
    version_arr[10] = service_mc->verGen_B();
    // Covers a start in which testPermissionOS did not recognise the platform text. Everything
    // before the first space is taken, or the whole text if it has no space.
    if (osString_arr.empty()) osString_arr = {profile.platformText().substr(0, profile.platformText().find(' '))};
}

// ---- small shared helpers

std::string Main::gui(const std::string& key) const { return myError ? myError->getGuiText(key) : key; }

void Main::trace(const std::string& tag, const std::string& text) const {
    UserTrace::getInstance().print(tag, Value(text));
}

// The three answer strings are the words the alert reports for its buttons. They must match
// entries in the interpreter's word tables, as LOCATIONOK and LOCATIONCANCEL do in runWholeWords.
void Main::showAlert(const std::string& text, bool ok, bool cancel, bool no, const std::string& okAnswer,
                     const std::string& cancelAnswer, const std::string& noAnswer) {
    if (!alert_mc) return;
    // Raises the alert above its siblings. The parent test is needed because setChildIndex applies
    // to Main's own children.
    if (alert_mc->parent() == this) setChildIndex(alert_mc, numChildren() - 1);
    alert_mc->setText(text);
    alert_mc->configAlertButtons(ok, cancel, no);
    alert_mc->setAlertNotificatonString(okAnswer, cancelAnswer, noAnswer);
    alert_mc->show();
}

}  // namespace mivra
