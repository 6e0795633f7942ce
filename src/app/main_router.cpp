// The router: every signal that reaches Main arrives here, is matched against the routing
// table (channel, then key, then value) and goes to the one action of its row. Unlisted
// channels, keys and values are ignored without a trace line.
#include <initializer_list>
#include <stdexcept>

#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/kvt_socket.h"
#include "catalogue/programme.h"
#include "core/alert_sym.h"
#include "core/stati.h"
#include "device/bluetooth_core.h"
#include "device/device.h"
#include "native/location.h"
#include "platform/browser.h"
#include "screens/config_sym.h"
#include "screens/first_pages.h"
#include "screens/hilfe.h"
#include "screens/intensitaet.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/navy_sym.h"
#include "screens/prnr_feedback_sym.h"
#include "screens/radar_sym.h"
#include "screens/small_controls.h"
#include "service/compliance_record.h"
#include "service/service_sym.h"
#include "service/service_sym_handler.h"

namespace mivra {

namespace {
using Values = std::initializer_list<const char*>;

// The server link's channel and the key of its status signal.
const char* const kLinkChannel = KvtSocket::kChannel.c_str();
const char* const kKeySocket = KvtSocket::kKeySocket.c_str();
// The connection screen's channel to the controller.
const char* const kServiceChannel = service_sym::CHANNEL_FROM_SERVICE_SYM.c_str();
// The device hub's channels, which the connection screen relays to the controller.
const char* const kForMain = service_sym_handler::kForMain.c_str();
const char* const kErrorhandler = service_sym_handler::kErrorhandler.c_str();

// The channel of the alert dialog placed without a receiver name.
constexpr const char* kNoChannel = "";

// A row's extra condition on the record and the app's state; none: always.
using Precondition = bool (*)(const Value& record);

bool bluetoothOffError(const Value& record) {
    const std::string v = record.get("value").asText();
    if (v == "NOTENABLED") return true;
    return v == "DISCONNECT" && !bluetoothCore::getInstance().isEnabled();
}

struct Row {
    const char* channel;
    const char* key;          // nullptr: any key
    Values values;            // empty: any value
    bool valuePrefix;         // the values are prefixes ("Hilfe_NO " and a name)
    Precondition when;
    Main::Route route;
};

using R = Main::Route;

// Mirrors the routing table, row for row, in the order it is tested.
const Row kRoutes[] = {
    {kLinkChannel, kKeySocket,
     {KvtSocket::kSignalUpdateOk, KvtSocket::kSignalUpdateEnde, KvtSocket::kSignalUpdateCancel, KvtSocket::kSignalSocketConnect,
      KvtSocket::kSignalSocketClose, KvtSocket::kSignalSocketError, KvtSocket::kSignalUpdateSame, KvtSocket::kSignalUpdateOlder,
      KvtSocket::kSignalHashRefused, KvtSocket::kSignalWrongVersion, KvtSocket::kSignalConfigType},
     false, nullptr, R::Interpret},
    {kLinkChannel, kKeySocket, {}, false, nullptr, R::Nothing},
    {kLinkChannel, alert_sym::kAnswerKey, {}, false, nullptr, R::Interpret},
    {kNoChannel, alert_sym::kAnswerKey, {}, false, nullptr, R::Interpret},
    {disclaimer_sym::kChannel, disclaimer_sym::kKey, {disclaimer_sym::kAccepted}, false, nullptr, R::Disclaimer},
    {kServiceChannel, service_sym::KEY_DEVICESTATUS.c_str(),
     {service_sym::BT_CLOSE.c_str(), service_sym::APP_ENDE.c_str(), service_sym::RESCAN.c_str()}, false, nullptr,
     R::Interpret},
    {kServiceChannel, service_sym::KEY_COMMANDO.c_str(), {}, false, nullptr, R::Interpret},
    {kServiceChannel, device::BLEERRORS.c_str(), {}, false, bluetoothOffError, R::EnableBluetooth},
    {Programme::CHANNEL.c_str(), Programme::KEY_XML.c_str(),
     {Programme::XML_GELADEN.c_str(), Programme::XML_POST_UPDATE.c_str(), Programme::XML_UNUSABLE.c_str()}, false,
     nullptr, R::Interpret},
    {Seite2_sym::kChannel, Seite2_sym::kKeyEntered, {Seite2_sym::kEntered}, false, nullptr, R::Seite2Loaded},
    {Seite2_sym::kChannel, Seite2_sym::kKeyOkClicked, {Seite2_sym::kOk}, false, nullptr, R::Seite2Ok},
    {kvtSharedObject_sprite::kChannel, nullptr, {kvtSharedObject_sprite::kExit}, false, nullptr, R::Interpret},
    {config_sym::kChannel, config_sym::kKeyLanguage, {}, false, nullptr, R::LanguageChosen},
    {config_sym::kChannel, config_sym::kKeyConfig,
     {config_sym::kOpen, config_sym::kSoundOn, config_sym::kSoundOff, config_sym::kNotification,
      config_sym::kCheckoutVersion, KvtSocket::kConfigUpdate}, false, nullptr, R::ConfigWord},
    {navy_sym::kChannel, navy_sym::kKey, {"one_but", "two_but", "three_but", "fore_but", "five_but", "six_but"}, false,
     nullptr, R::Interpret},
    {hilfe::kChannel, hilfe::kKey, {hilfe::kStart, hilfe::kWeiter, hilfe::kNo}, true, nullptr, R::Interpret},
    {intensitaet::kChannel, nullptr, {intensitaet::kPlus, intensitaet::kMinus}, false, nullptr, R::Interpret},
    {kForMain, service_sym_handler::GUI.c_str(), {service_sym_handler::AKTUALISIEREN.c_str()}, false, nullptr, R::Rebuild},
    {prnrFeedback_sym::kChannel, prnrFeedback_sym::kKey, {prnrFeedback_sym::kClose}, false, nullptr, R::FeedbackClosed},
    {kForMain, service_sym::KEY_BUTTONS.c_str(), {service_sym::RADAR_HIDE.c_str()}, false, nullptr, R::RadarHide},
    {kForMain, device::BLEERRORS_OBJ.c_str(), {}, false, nullptr, R::RadarRestart},
    {kForMain, nullptr, {}, false, nullptr, R::Interpret},
    {kErrorhandler, device::TIMEOUT.c_str(),
     {service_sym_handler::TIMEOUT_SINGLE_FULL.c_str(), service_sym_handler::TIMEOUT_SINGLE.c_str()}, false, nullptr,
     R::Error},
};

bool matchesValue(const Row& row, const Value& value) {
    if (row.values.size() == 0) return true;
    if (!value.isText()) return false;
    const std::string& v = value.asText();
    for (const char* candidate : row.values) {
        const std::string c = candidate;
        if (v == c && !(row.valuePrefix && c.back() == ' ')) return true;
        // A prefix ending in a blank needs the word after it ("Hilfe_NO " and a name).
        if (row.valuePrefix && c.back() == ' ' && v.size() > c.size() && v.rfind(c, 0) == 0) return true;
    }
    return false;
}
}  // namespace

std::optional<Main::Route> Main::findRoute(const std::string& channel, const Value& record) {
    if (!record.isRecord()) return std::nullopt;
    const std::string key = record.get("key").isText() ? record.get("key").asText() : "";
    const Value value = record.get("value");
    for (const Row& row : kRoutes) {
        if (channel != row.channel) continue;
        if (row.key && key != row.key) continue;
        // A device answer pair carries no value of its own; it travels on "COMMANDO".
        if (!record.get("deviceA").isUndefined() && row.values.size() == 0) return row.route;
        if (!matchesValue(row, value)) continue;
        if (row.when && !row.when(record)) continue;
        return row.route;
    }
    return std::nullopt;
}

void Main::handleSignalSender(const std::string& channel, const Value& record) {
    const auto route = findRoute(channel, record);
    if (!route) return;
    switch (*route) {
        case R::Nothing:
            return;
        case R::Interpret:
            interpretStringEvent(record);
            return;
        case R::Disclaimer:
            trace(tags::kHandleSignalSender, disclaimer_sym::kAccepted);
            soMain_mc->setDisclaimer(false);
            go(true);
            interpretStringEvent(record);
            return;
        case R::EnableBluetooth:
            // The phone information names the system "Android" or "IOS" (the one word for
            // iOS everywhere in the controller).
            if (osName() == OS_ANDROID) {
                trace(tags::kHandleSignalSender, "BLe einschalten mit Intent");
                service_mc->BLTIntentEnable();
            } else if (osName() == OS_IOS) {
                trace(tags::kHandleSignalSender, "BLe einschalten");
                service_mc->BLTEnable();
            }
            return;
        case R::Seite2Loaded:
            trace(tags::kHandleSignalSender, Seite2_sym::kEntered);
            startLogo_mc->seite2_mc()->setErrorStrings(myError);
            interpretStringEvent(record);
            return;
        case R::Seite2Ok:
            onSeite2Ok();
            interpretStringEvent(record);
            return;
        case R::LanguageChosen: {
            Value copy = record.deepCopy();
            copy.set("value", Value(LANGUAGE_PREFIX + record.get("value").asText()));
            interpretStringEvent(copy);
            return;
        }
        case R::ConfigWord: {
            Value copy = record.deepCopy();
            copy.set("value", Value(CONFIG_PREFIX + record.get("value").asText()));
            interpretStringEvent(copy);
            return;
        }
        case R::Rebuild:
            go(false);
            return;
        case R::FeedbackClosed: {
            Stati::getInstance().setProgOrigin(compliance::kAppOrigin);
            const Value callback = invokeParameterObject.get(LINK_CALLBACK_KEY);
            if (callback.isText() && !callback.asText().empty()) {
                // Only an absolute http or https address with a host is opened.
                if (platform::Browser::admit(tags::kHandleSignalSender, callback.asText())) {
                    try {
                        platform::Browser::instance().open(callback.asText());
                    } catch (const std::runtime_error& e) {
                        trace(tags::kHandleSignalSender, e.what());
                    }
                }
                invokeParameterObject = Value::record({});
            }
            return;
        }
        case R::RadarHide:
            radar_mc->stopRadar();
            radar_mc->setVisible(false);
            scanVisibleFalse();
            reScanBut_mc->setVisible(false);
            return;
        case R::RadarRestart:
            if (radar_mc->visible()) radar_mc->startRadar();
            return;
        case R::Error:
            errorHandler(record);
            return;
    }
}

void Main::onSeite2Ok() {
    trace(tags::kHandleSignalSender, Seite2_sym::kOk);
    // The start logo's card has done its work; it would cover the scan screen.
    startLogo_mc->setVisible(false);
    setSeite2BestaetigtTrue();
    if (osName() == OS_ANDROID) {
        Location location;
        location.initialize();
        if (!location.isLocationEnabled())
            showAlert(gui(LOCATION_QUESTION), true, true, false, LOCATIONOK, LOCATIONCANCEL);
    }
    if (soMain_mc->getDisclaimer()) {
        service_mc->setPendingVisibleChangeAllowedTrue();
        service_mc->setPendingMcVisibleTrue();
        scanVisibleFalse();
    } else if (Stati::getInstance().progStatus() == Stati::STOPOK) {
        Stati::getInstance().setAppStatus(Stati::NAVIQUER);
        newNavyVisibleTrue();  // the menu; the back navigation proper comes with the menu's words
    }
}

}  // namespace mivra
