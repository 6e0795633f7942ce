#include "core/stati.h"

#include "core/user_trace.h"

namespace mivra {

namespace {

std::unique_ptr<Stati>& instance() {
    static std::unique_ptr<Stati> one;
    return one;
}

const char* const kBlockTag = "64.3 Stati_package Stati.protoTrace";
const char* const kSoBlockTag = "64.4 Stati_package Stati.protoTraceSoStat";
const std::string kFrameTop = "A" + std::string(86, '+');
const std::string kFrameBottom = "E" + std::string(86, '+');

// Inside the record a missing text prints as "null", a missing number as 0, a missing flag as false.
std::string recordText(const Value& rec, const char* key) {
    const Value v = rec.get(key);
    return v.isMissing() ? "null" : v.toString();
}
std::string recordNumber(const Value& rec, const char* key) {
    const Value v = rec.get(key);
    return v.isNumber() ? v.toString() : "0";
}
std::string recordFlag(const Value& rec, const char* key) {
    const Value v = rec.get(key);
    return v.isBool() ? v.toString() : "false";
}

}  // namespace

Stati& Stati::getInstance() {
    if (!instance()) instance().reset(new Stati());
    return *instance();
}

void Stati::resetInstance() { instance().reset(); }

Stati::Stati() : soStatus_(StoredObject::detached()) {}

// ---------------------------------------------------------------- slots

void Stati::setTraced(std::string& slot, const std::string& v, const char* label) {
    slot = v;
    if (!showStati_) return;
    // The window slot's label ends in ": " and is followed by ":" with no blank.
    traceBlock(kBlockTag, std::string("Status Wechsel: ") + label + ":" + v);
}

void Stati::setAppStatus(const std::string& v) { setTraced(appStatus_, v, "AppStat"); }
void Stati::setProgStatus(const std::string& v) { setTraced(progStatus_, v, "ProgStat"); }
void Stati::setSocketStatus(const std::string& v) { setTraced(socketStatus_, v, "SockStat"); }
void Stati::setBlueToothStatus(const std::string& v) { setTraced(blueToothStatus_, v, "BtStat"); }
void Stati::setGalleryStatus(const std::string& v) { setTraced(galleryStatus_, v, "GallStat"); }
void Stati::setWindowStatus(const std::string& v) { setTraced(windowStatus_, v, "window: "); }
void Stati::setSemaphoreStatus(const std::string& v) { setTraced(semaphoreStatus_, v, "SemaphoreStatus"); }

void Stati::setSoStatus(std::shared_ptr<StoredObject> so) {
    soStatus_ = so ? std::move(so) : StoredObject::detached();
    if (showStati_) traceBlock(kSoBlockTag, "Status Wechsel SoStat");
}

void Stati::traceBlock(const char* tag, const std::string& secondLine) const {
    const Value top = soStatus_->data();
    const Value rec = record();
    const bool hasRecord = rec.isRecord();
    auto topLevel = [&](const char* key) { return top.get(key).toString(); };  // missing: "undefined"

    const std::string addressA = hasRecord ? recordText(rec, "address") : "undefined";
    const std::string addressB = hasRecord ? recordText(rec, "address_B") : "undefined";
    const std::string kanalText = hasRecord ? recordNumber(rec, "kanal") : "0";
    const std::string modusText = hasRecord ? recordNumber(rec, "modus") : "1";
    const std::string soundText = hasRecord ? recordFlag(rec, "sound") : "true";
    const std::string notificationText = hasRecord ? recordFlag(rec, "notification") : "true";

    auto& trace = UserTrace::getInstance();
    trace.print(tag, kFrameTop);
    trace.print(tag, secondLine);
    trace.print(tag, "Disclaimer: " + topLevel("disclaimer") + " adress: " + addressA + " adress_B: " + addressB +
                         " Language: " + topLevel("language") + " Beginner: " + topLevel("beginner") +
                         " Grid: " + topLevel("grid"));
    trace.print(tag, "Semaphore: " + semaphoreStatus_ + " programmString: " + topLevel("programmString"));
    trace.print(tag, "AppStat: " + appStatus_ + "  PrgStat: " + progStatus_ + " Window: " + windowStatus_ +
                         " Battery: " + batteryStatus_);
    trace.print(tag, "SockStat: " + socketStatus_ + "  BtStat: " + blueToothStatus_ + " GallStat:  " +
                         galleryStatus_ + " Anzahl Kanäle: " + kanalText + " Modus:" + modusText +
                         " Sound:" + soundText);
    trace.print(tag, "Notificationt: " + notificationText);
    trace.print(tag, kFrameBottom);
}

// ---------------------------------------------------------------- pass-throughs

Value Stati::record() const {
    const Value rec = soStatus_->data().get("savedValue");
    return rec.isRecord() ? rec : Value();
}

void Stati::writeThrough(const char* key, Value v, const char* traceText, const char* tag) {
    Value rec = record();
    if (!rec.isRecord()) return;  // no record to write into; the app never gets here
    rec.set(key, std::move(v));
    if (traceText) UserTrace::getInstance().print(tag, std::string(traceText) + rec.get(key).toString());
}

std::int32_t Stati::kanal() const { return record().get("kanal").asInt(0); }
void Stati::setKanal(std::int32_t v) { writeThrough("kanal", v, "set Kanal: ", "64.23 Stati_package Stati.kanal setter"); }
std::int32_t Stati::modus() const { return record().get("modus").asInt(0); }
void Stati::setModus(std::int32_t v) { writeThrough("modus", v, "set Modus: ", "64.25 Stati_package Stati.modus setter"); }
std::int32_t Stati::runmode() const { return record().get("runmode").asInt(0); }
void Stati::setRunmode(std::int32_t v) {
    writeThrough("runmode", v, "set Runmode: ", "64.27 Stati_package Stati.runmode setter");
}
bool Stati::kanalswap() const { return record().get("kanalswap").asBool(false); }
void Stati::setKanalswap(bool v) {
    writeThrough("kanalswap", v, "set Kanalswap: ", "64.29 Stati_package Stati.kanalswap setter");
}
bool Stati::sound() const { return record().get("sound").asBool(false); }
void Stati::setSound(bool v) { writeThrough("sound", v, "set sound: ", "64.31 Stati_package Stati.sound setter"); }
bool Stati::notification() const { return record().get("notification").asBool(false); }
void Stati::setNotification(bool v) {
    writeThrough("notification", v, "set notification: ", "64.33 Stati_package Stati.notification setter");
}
std::optional<std::string> Stati::appVersion() const { return record().get("appVersion").textOr(); }
void Stati::setAppVersion(const std::string& v) { writeThrough("appVersion", v, nullptr, nullptr); }

// ---------------------------------------------------------------- the rest

void Stati::setDevice_XML(const pugi::xml_node& node) {
    deviceXml_.reset();
    if (node) deviceXml_.append_copy(node.type() == pugi::node_document ? node.first_child() : node);
}

void Stati::printSumArray() {
    UserTrace::getInstance().print("64.56 Stati_package Stati.printSumArray", "printSumArray");
    // The recorder is not built, so the summary is empty and only its header follows.
    UserTrace::getInstance().consoleLine("nr;time;app;prog;socket;gallery;blueTooth;visibility;hash;");
}

}  // namespace mivra
