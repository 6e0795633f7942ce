// The app link: another app or a web page asks for one of the catalogue's programmes by a
// link of our scheme. The link is taken apart when the platform hands it over; the start is
// made once the device's measured values are known, by opening the gallery and tapping the
// programme's button for the user (the usual dialog and start follow). A device busy with
// another programme is stopped first, after the user agreed.

#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/programme.h"
#include "core/app_events.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "native/toast.h"
#include "screens/dyn_button_sym.h"
#include "screens/header_sym.h"
#include "screens/hilfe.h"
#include "screens/image_holder_sym.h"
#include "screens/kontakt_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/new_navi_sym.h"
#include "screens/stepping_sym.h"
#include "screens/willkommen_sym.h"
#include "service/compliance_record.h"
#include "service/service_sym.h"
#include "runtime/text.h"

namespace mivra {

namespace {
constexpr const char* kSchemeSeparator = "://";
constexpr const char* kKeyName = "externerProgrammname";
constexpr const char* kKeyOrigin = "origin";
constexpr const char* kKeyDeviceType = "devicetype";
constexpr const char* kOurDevices = "miv";
constexpr int kUnsupportedToastTime = 2000;

// The upper-case codes replaced before decoding, in this order.
constexpr std::pair<const char*, const char*> kCodes[] = {
    {"%20", "_"}, {"%21", "!"}, {"%23", "#"}, {"%24", "$"}, {"%25", "%"}, {"%26", "&"}, {"%27", "'"},
    {"%28", "("}, {"%29", ")"}, {"%2A", "*"}, {"%2B", "+"}, {"%2C", ","}, {"%2D", "-"}, {"%2E", "."},
    {"%2F", "/"}, {"%3A", ":"}, {"%3B", ";"}, {"%3C", "<"}, {"%3D", "="}, {"%3E", ">"}, {"%3F", "?"},
    {"%5B", "["}, {"%5C", "\\"}, {"%5D", "]"}, {"%7B", "{"}, {"%7C", "|"}, {"%7D", "}"}, {"%5F", "_"},
    {"%7E", "~"},
};

void replaceAll(std::string& text, const std::string& code, const std::string& by) {
    for (std::size_t at = 0; (at = text.find(code, at)) != std::string::npos; at += by.size())
        text.replace(at, code.size(), by);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Percent-decoding of a URI component; none for a malformed sequence.
std::optional<std::string> uriDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || hexDigit(text[i + 1]) < 0 || hexDigit(text[i + 2]) < 0) return std::nullopt;
        out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
        i += 2;
    }
    if (!validUtf8(out)) return std::nullopt;
    return out;
}

std::string textOf(const Value& v) { return v.isText() ? v.asText() : ""; }
}  // namespace

Main::LinkParts Main::splitLink(const std::string& text) {
    const auto parts = text::split(text, kSchemeSeparator);
    LinkParts link;
    link.scheme = parts[0];
    const std::string rest = parts.size() > 1 ? parts[1] : "";
    const auto pieces = text::split(rest, "?");
    link.path = pieces[0];
    if (pieces.size() > 1) link.query = pieces[1];
    return link;
}

std::string Main::decodeData(const std::string& text, bool keepDots) {
    std::string t = text;
    for (const auto& [code, by] : kCodes) replaceAll(t, code, by);
    auto decoded = uriDecode(t);
    if (!decoded) return "";
    if (keepDots) return *decoded;
    std::string plain;
    for (char c : *decoded) {
        if (c == '.') continue;
        plain += c == ' ' ? '_' : c;
    }
    return uriDecode(plain).value_or("");
}

std::string Main::linkOrigin(const Value& origin) { return compliance::plainOrigin(textOf(origin)); }

void Main::onInvoke(const std::vector<std::string>& arguments) {
    trace(tags::kOnInvoke, arguments.empty() ? "" : arguments.front());
    if (arguments.empty()) {
        blnParamerterStart = false;
        linkStopAsked_ = false;
        return;
    }
    invokeParameterObject = Value::record({});
    // The origin of a programme running now, should the user keep it running.
    if (!blnParamerterStart) originBeforeLink_ = Stati::getInstance().progOrigin();
    const LinkParts link = splitLink(arguments.front());
    if (link.scheme != LINK_SCHEME) return;
    auto& stati = Stati::getInstance();
    if (!link.query) {
        invokeParameterObject.set(kKeyName, Value(decodeData(link.path)));
        invokeParameterObject.set(kKeyOrigin, Value(""));
        invokeParameterObject.set(kKeyDeviceType, Value(kOurDevices));
        stati.setProgOrigin(linkOrigin(Value("")));
        blnParamerterStart = true;
        return;
    }
    for (const std::string& pair : text::split(*link.query, "&")) {
        const auto kv = text::split(pair, "=");
        const std::string& key = kv[0];
        Value value = kv.size() > 1 ? Value(kv[1]) : Value::null();
        if (key == LINK_CALLBACK_KEY) value = Value(decodeData(textOf(value), true));
        if (key == kKeyDeviceType && textOf(value).empty()) value = Value(kOurDevices);
        invokeParameterObject.set(key, value);
    }
    invokeParameterObject.set(kKeyName, Value(decodeData(link.path)));
    if (textOf(invokeParameterObject.get(kKeyDeviceType)) == kOurDevices) {
        stati.setProgOrigin(linkOrigin(invokeParameterObject.get(kKeyOrigin)));
        blnParamerterStart = true;
    } else {
        invokeParameterObject = Value::record({});
        Toast::show(UNSUPPORTED_DEVICE_TOAST, kUnsupportedToastTime, Toast::CENTER, 0, TOASTY);
    }
}

void Main::checkStartMitParameter() {
    if (!blnParamerterStart) return;
    trace(tags::kCheckStart, textOf(invokeParameterObject.get(kKeyName)));
    if (!messwerteArr) return;  // waits for the device's first measured values
    const auto end = [this] {
        blnParamerterStart = false;
        linkStopAsked_ = false;
    };
    const auto toast = [this](const std::string& key) {
        Toast::show(gui(key), Toast::DISPLAYTIME_LONG, Toast::BOTTOM, 0, TOASTY);
    };
    const std::string name = text::lower(textOf(invokeParameterObject.get(kKeyName))) + "_mc";
    // Only the catalogue's programme buttons count.
    std::shared_ptr<dynButton_sym> button;
    if (gallery_items && meineProgramme && meineProgramme->giveButtonObj().find(name))
        for (const auto& b : gallery_items->buttons())
            if (b->name() == name) button = b;
    const std::string type = textOf(invokeParameterObject.get(kKeyDeviceType));
    if (!button || (!type.empty() && type != kOurDevices)) {
        toast(UNKNOWN_PROGRAMME_KEY);
        end();
        return;
    }
    const auto tidy = [this] {
        for (const std::shared_ptr<DisplayObject>& o : std::initializer_list<std::shared_ptr<DisplayObject>>{
                 willkommen_mc, kontakt_mc, impressum_mc, datenschutz_mc, therapeuthenTan_mc, soMain_mc})
            hideIf(o);
        if (header_mc) header_mc->setVisible(true);
    };
    const int status = static_cast<int>((*messwerteArr)[messwert::kGeneratorStatus]) & 3;
    if (status != 0) {
        // The reported programme's button is looked up only for a busy device: for an idle
        // one the number means nothing, and a miss would stop the poll.
        const auto reported = getIconNameFromPrnr(static_cast<int>((*messwerteArr)[messwert::kProgrammNr]));
        if (reported && *reported == name) {
            tidy();
            end();
            return;
        }
        // Another programme runs: it is stopped only once the user agreed; then the start
        // waits for measured values that show the device idle.
        if (!linkStopAsked_) {
            linkStopAsked_ = true;
            showAlert(gui(END_QUESTION_KEY), true, true, false, LINKSTOP_OK, LINKSTOP_CANCEL);
        }
        return;
    }
    if (button->visible()) {
        if (meineProgramme->getIsDualChannelProgByName(name) && Stati::getInstance().modus() == 1) {
            toast(WRONG_MODE_KEY);
            end();
            return;
        }
        end();
        tidy();
        myDataEvent e(myDataEvent::TYPE, true, false, std::string(menu::kMainList) + menu::kRowClicked, HIDEGALLERY);
        dispatchEvent(e);
        mc_clicked(button);
        return;
    }
    if (hilfe_mc && hilfe_mc->visible()) {
        if (name != strMcClickedName) mc_clicked(button);
        end();
        return;
    }
    toast(UNKNOWN_PROGRAMME_KEY);
    end();
}

void Main::linkStopAnswer(bool ok) {
    trace(tags::kCheckStart, ok ? LINKSTOP_OK : LINKSTOP_CANCEL);
    if (!blnParamerterStart) {
        linkStopAsked_ = false;
        return;
    }
    if (ok) {
        service_mc->GeneratorStop();  // the start follows with the next idle measured values
        return;
    }
    // The run stays as it is; the link is dropped.
    blnParamerterStart = false;
    linkStopAsked_ = false;
    invokeParameterObject = Value::record({});
    Stati::getInstance().setProgOrigin(originBeforeLink_);
}

}  // namespace mivra
