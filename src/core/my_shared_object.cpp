#include "core/my_shared_object.h"

#include "core/user_trace.h"

namespace mivra {

namespace {

constexpr const char* kRecord = "savedValue";
const char* const kFlushTag = "65.50 MySharedObject_package MySharedObject.flushSO";

std::unique_ptr<MySharedObject>& instance() {
    static std::unique_ptr<MySharedObject> one;
    return one;
}

void writeCreationValues(Value& rec, bool withAddress) {
    if (withAddress) rec.set("address", MySharedObject::kNoDevice);
    rec.set("kanal", 1);
    rec.set("modus", 1);
    rec.set("runmode", 1);
    rec.set("kanalswap", false);
    rec.set("sound", true);
    rec.set("notification", true);
    rec.set("eolvalue", 0);
    rec.set("outprogsxmltype", "");
    rec.set("origin", "AS");
    rec.set("compliancearray", Value::list());
}

std::optional<std::string> optionalText(const Value& v) {
    if (v.isText()) return v.asText();
    if (v.isMissing()) return std::nullopt;
    return v.toString();
}

}  // namespace

MySharedObject& MySharedObject::getInstance() {
    if (!instance()) instance().reset(new MySharedObject());
    return *instance();
}

void MySharedObject::resetInstance() { instance().reset(); }

MySharedObject::MySharedObject() : mySo(StoredObject::getLocal(kStoredObjectName)) {
    if (const auto& problem = mySo->loadProblem())
        UserTrace::getInstance().print("65.1 MySharedObject_package MySharedObject", "settings unreadable, starting empty: " + *problem);
}

void MySharedObject::setSO(std::shared_ptr<StoredObject> so) {
    if (!so) return;
    mySo = std::move(so);
    flushSO();
}

void MySharedObject::flushSO() {
    switch (mySo->flush(kMinDiskSpace)) {
    case StoredObject::FlushResult::Flushed: return;
    case StoredObject::FlushResult::Pending: {
        // The platform waits for the user's permission: listen once for the outcome.
        auto so = mySo;
        so->status.add(this, [so, this](const std::string&) { so->status.remove(this); });
        return;
    }
    case StoredObject::FlushResult::Failed:
        UserTrace::getInstance().print(kFlushTag, "flush failed: " + mySo->lastError());
        return;
    }
}

Value MySharedObject::record() const {
    Value rec = mySo->data().get(kRecord);
    return rec.isRecord() ? rec : Value();
}

bool MySharedObject::testSVundefined() const { return !record().isRecord(); }

Value MySharedObject::ensureRecord() {
    Value rec = record();
    if (rec.isRecord()) return rec;
    rec = Value::record();
    writeCreationValues(rec, true);
    data().set(kRecord, rec);
    flushSO();
    return rec;
}

void MySharedObject::fillMissingCreationValues(Value& rec) {
    if (rec.has("kanal")) return;
    writeCreationValues(rec, false);
    flushSO();
}

Value MySharedObject::recordForGetter(const char* key, const Value& fallback) {
    if (record().isRecord()) return record();
    Value rec = ensureRecord();
    if (rec.get(key) != fallback) {
        rec.set(key, fallback);
        flushSO();
    }
    return rec;
}

void MySharedObject::setRecordKey(const char* key, Value v) {
    Value rec = ensureRecord();
    rec.set(key, std::move(v));
    flushSO();
}

void MySharedObject::setTopLevel(const char* key, Value v) {
    data().set(key, std::move(v));
    flushSO();
}

// ---------------------------------------------------------------- record accessors

std::optional<std::string> MySharedObject::address() {
    Value rec = ensureRecord();
    fillMissingCreationValues(rec);
    return optionalText(rec.get("address"));
}
void MySharedObject::setAddress(const std::string& v) { setRecordKey("address", v); }

std::optional<std::string> MySharedObject::address_B() {
    return optionalText(recordForGetter("address_B", kNoDevice).get("address_B"));
}
void MySharedObject::setAddress_B(const std::string& v) { setRecordKey("address_B", v); }

std::int32_t MySharedObject::kanal() { return recordForGetter("kanal", 0).get("kanal").asInt(0); }
void MySharedObject::setKanal(std::int32_t v) { setRecordKey("kanal", v); }

std::int32_t MySharedObject::modus() { return recordForGetter("modus", 1).get("modus").asInt(0); }
void MySharedObject::setModus(std::int32_t v) { setRecordKey("modus", v); }

std::int32_t MySharedObject::runmode() { return recordForGetter("runmode", 1).get("runmode").asInt(0); }
void MySharedObject::setRunmode(std::int32_t v) { setRecordKey("runmode", v); }

bool MySharedObject::kanalswap() { return recordForGetter("kanalswap", false).get("kanalswap").asBool(false); }
void MySharedObject::setKanalswap(bool v) { setRecordKey("kanalswap", v); }

bool MySharedObject::sound() { return recordForGetter("sound", true).get("sound").asBool(false); }
void MySharedObject::setSound(bool v) { setRecordKey("sound", v); }

bool MySharedObject::notification() {
    return recordForGetter("notification", true).get("notification").asBool(false);
}
void MySharedObject::setNotification(bool v) { setRecordKey("notification", v); }

double MySharedObject::eolValue() {
    Value rec = recordForGetter("eolvalue", -1);
    if (!rec.get("eolvalue").isNumber()) {
        rec.set("eolvalue", -1);
        flushSO();
    }
    return rec.get("eolvalue").asNumber();
}
void MySharedObject::setEolValue(double v) { setRecordKey("eolvalue", v); }

std::string MySharedObject::configType() {
    Value rec = recordForGetter("configType", "");
    if (!rec.get("configType").isText()) {
        rec.set("configType", "");
        flushSO();
    }
    return rec.get("configType").asText();
}
void MySharedObject::setConfigType(const std::string& v) { setRecordKey("configType", v); }

std::string MySharedObject::origin() {
    Value rec = recordForGetter("origin", "");
    if (!rec.get("origin").isText()) {
        rec.set("origin", "");
        flushSO();
    }
    return rec.get("origin").asText();
}
void MySharedObject::setOrigin(const std::string& v) { setRecordKey("origin", v); }

Value MySharedObject::compliancedata() {
    Value rec = recordForGetter("compliancearray", Value::list());
    if (!rec.get("compliancearray").isList()) {
        rec.set("compliancearray", Value::list());
        flushSO();
    }
    return rec.get("compliancearray");
}
void MySharedObject::setCompliancedata(Value list) { setRecordKey("compliancearray", list.isList() ? list : Value::list()); }

void MySharedObject::addcompliancedata(const std::string& entry) {
    Value rec = ensureRecord();
    Value list = rec.get("compliancearray");
    if (list.isList())
        list.push(entry);
    else
        rec.set("compliancearray", Value::list({entry}));
    flushSO();
}

Value MySharedObject::savedValue() {
    Value rec = record();
    if (rec.isRecord()) return rec;
    rec = Value::record();
    data().set(kRecord, rec);
    flushSO();
    return rec;
}
void MySharedObject::setSavedValue(Value rec) {
    data().set(kRecord, rec.isRecord() ? rec : Value::record());
    flushSO();
}

void MySharedObject::clear() {
    data().remove(kRecord);
    flushSO();
}

// ---------------------------------------------------------------- top-level accessors

bool MySharedObject::beginner() {
    if (!data().get("beginner").isBool()) setTopLevel("beginner", true);
    return data().get("beginner").asBool();
}
void MySharedObject::setBeginner(bool v) { setTopLevel("beginner", v); }

bool MySharedObject::bleDebug() {
    const Value v = data().get("bleDebug");
    return v.isBool() ? v.asBool() : true;
}
void MySharedObject::setBleDebug(bool v) { setTopLevel("bleDebug", v); }

bool MySharedObject::disclaimer() {
    if (!data().get("disclaimer").isBool()) {
        // A disclaimer never stored means a first start: the beginner switch goes on with it.
        data().set("disclaimer", true);
        data().set("beginner", true);
        flushSO();
    }
    return data().get("disclaimer").asBool();
}
void MySharedObject::setDisclaimer(bool v) { setTopLevel("disclaimer", v); }

bool MySharedObject::grid() {
    if (!data().get("grid").isBool()) setTopLevel("grid", false);
    return data().get("grid").asBool();
}
void MySharedObject::setGrid(bool v) { setTopLevel("grid", v); }

std::optional<std::string> MySharedObject::language() { return optionalText(data().get("language")); }
void MySharedObject::setLanguage(const std::string& v) { setTopLevel("language", v); }
bool MySharedObject::testLANundefined() const { return mySo->data().get("language").isMissing(); }

std::string MySharedObject::programmString() {
    if (!data().get("programmString").isText()) setTopLevel("programmString", "");
    return data().get("programmString").asText();
}
void MySharedObject::setProgrammString(const std::string& v) { setTopLevel("programmString", v); }

std::string MySharedObject::socketconnection() {
    if (!data().get("socketconnection").isText()) setTopLevel("socketconnection", "");
    return data().get("socketconnection").asText();
}
void MySharedObject::setSocketconnection(const std::string& v) { setTopLevel("socketconnection", v); }

std::optional<std::string> MySharedObject::appVersion() { return optionalText(data().get("appVersion")); }
void MySharedObject::setAppVersion(const std::string& v) { setTopLevel("appVersion", v); }

}  // namespace mivra
