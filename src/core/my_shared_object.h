#pragma once
// The persistent settings: one local stored object "application-name".
//
// Most settings live in the record `savedValue` inside the stored object, a few at its
// top level. Every write made here is flushed at once; most getters create what is
// missing, with a default, and flush that too. The state registry writes seven of the
// record's keys into the same in-memory record without flushing.

#include <memory>
#include <optional>
#include <string>

#include "runtime/storage.h"
#include "runtime/value.h"

namespace mivra {

class MySharedObject {
public:
    static constexpr const char* kStoredObjectName = "application-name";
    static constexpr const char* kNoDevice = "00:00:00:00:00:00";
    static constexpr int kMinDiskSpace = 10000;

    static MySharedObject& getInstance();
    // Forgets the one instance, as a new process would (tests).
    static void resetInstance();

    MySharedObject(const MySharedObject&) = delete;
    MySharedObject& operator=(const MySharedObject&) = delete;

    // The stored object itself; the state registry is handed the same one.
    std::shared_ptr<StoredObject> SO() const { return mySo; }
    void setSO(std::shared_ptr<StoredObject> so);
    std::shared_ptr<StoredObject> mySo;

    // Record accessors. "No value" (nullopt) stands for a missing text.
    std::optional<std::string> address();
    void setAddress(const std::string& v);
    std::optional<std::string> address_B();
    void setAddress_B(const std::string& v);
    std::int32_t kanal();
    void setKanal(std::int32_t v);
    std::int32_t modus();
    void setModus(std::int32_t v);
    std::int32_t runmode();
    void setRunmode(std::int32_t v);
    bool kanalswap();
    void setKanalswap(bool v);
    bool sound();
    void setSound(bool v);
    bool notification();
    void setNotification(bool v);
    double eolValue();
    void setEolValue(double v);
    std::string configType();
    void setConfigType(const std::string& v);
    std::string origin();
    void setOrigin(const std::string& v);
    // The stored list itself: a caller that removes entries changes the record in memory.
    Value compliancedata();
    void setCompliancedata(Value list);
    void addcompliancedata(const std::string& record);

    // Top-level accessors; they never touch the record.
    bool beginner();
    void setBeginner(bool v);
    // The Bluetooth extension's debug switch (on unless stored off); loaded before the
    // first initialisation of the extension.
    bool bleDebug();
    void setBleDebug(bool v);
    bool disclaimer();
    void setDisclaimer(bool v);
    bool grid();
    void setGrid(bool v);
    std::optional<std::string> language();
    void setLanguage(const std::string& v);
    std::string programmString();
    void setProgrammString(const std::string& v);
    std::string socketconnection();
    void setSocketconnection(const std::string& v);
    std::optional<std::string> appVersion();
    void setAppVersion(const std::string& v);

    // The whole record; the getter creates an empty one when there is none.
    Value savedValue();
    void setSavedValue(Value record);

    bool testSVundefined() const;
    bool testLANundefined() const;
    // Deletes the record; the top-level keys stay.
    void clear();
    // Writes the stored object now. A failure is traced; the values stay in memory.
    void flushSO();

private:
    MySharedObject();
    Value& data() { return mySo->data(); }
    Value record() const;  // the record, or undefined
    // Record creation: the creation values when there is no record (flushed).
    Value ensureRecord();
    // The address getter's second check: a record without `kanal` gets the creation values but the address.
    void fillMissingCreationValues(Value& rec);
    // For a getter: when there is no record, create it and write `fallback` over `key`.
    Value recordForGetter(const char* key, const Value& fallback);
    void setRecordKey(const char* key, Value v);
    void setTopLevel(const char* key, Value v);
};

}  // namespace mivra
