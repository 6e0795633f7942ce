#pragma once
// The one registry of where the app stands: a status slot per concern, a few
// app-wide values, and direct access to seven keys of the stored settings record.
//
// It raises no events and calls nobody back: a component writes a slot when its
// state changes, others look at the slot when they act. While `showStati` is on,
// every change of the seven traced slots writes a framed block of trace lines.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "runtime/event.h"
#include "runtime/storage.h"
#include "runtime/value.h"

namespace mivra {

class Stati {
public:
    // Every status word is a text whose value is its own name.
    inline static const std::string ACCEPTUPDATE = "ACCEPTUPDATE";
    inline static const std::string ANEINITNOK = "ANEINITNOK";
    inline static const std::string ANEINITOK = "ANEINITOK";
    inline static const std::string APPBACKGROUND = "APPBACKGROUND";
    inline static const std::string APPFORGROUND = "APPFORGROUND";
    inline static const std::string BATTERYDRAINING = "BATTERYDRAINING";
    inline static const std::string BATTERYLOADING = "BATTERYLOADING";
    inline static const std::string BEDIENUNGSANLEITUNG = "BEDIENUNGSANLEITUNG";
    inline static const std::string CANTENABLED = "CANTENABLED";
    inline static const std::string CLOSE = "CLOSE";
    inline static const std::string CLOSED = "CLOSED";
    inline static const std::string CONNECT = "CONNECT";
    inline static const std::string CONNECTED = "CONNECTED";
    inline static const std::string CONNECTNOK = "CONNECTNOK";
    inline static const std::string DATENSCHUTZ = "DATENSCHUTZ";
    inline static const std::string DEF = "DEF";
    inline static const std::string DISCLAIMERDONE = "DISCLAIMERDONE";
    inline static const std::string DISCONNECT = "DISCONNECT";
    inline static const std::string DISCONNECTED = "DISCONNECTED";
    inline static const std::string DISCONNECTNOK = "DISCONNECTNOK";
    inline static const std::string EINSTELLUNGEN = "EINSTELLUNGEN";
    inline static const std::string EINSTELLUNGENOPEN = "EINSTELLUNGENOPEN";
    inline static const std::string EINSTELLUNGENUPDATE = "EINSTELLUNGENUPDATE";
    inline static const std::string ENABLED = "ENABLED";
    inline static const std::string FIRMWAREGENERATOR = "FIRMWAREGENERATOR";
    inline static const std::string FIRMWARENOK = "FIRMWARENOK";
    inline static const std::string FIRMWAREOK = "FIRMWAREOK";
    inline static const std::string HANDBUCH = "HANDBUCH";
    inline static const std::string HAVEVALIDADRESS = "HAVEVALIDADRESS";
    inline static const std::string HILFE = "HILFE";
    inline static const std::string IMPRESSUM = "IMPRESSUM";
    inline static const std::string INFORMATIONEN = "INFORMATIONEN";
    inline static const std::string INIT = "INIT";
    inline static const std::string IOERROR = "IOERROR";
    inline static const std::string KONTAKT = "KONTAKT";
    inline static const std::string LESENRAUSCHBIT = "LESENRAUSCHBIT";
    inline static const std::string LESENRAUSCHBITOK = "LESENRAUSCHBITOK";
    inline static const std::string LISTELEER = "LISTELEER";
    inline static const std::string LOCATIONSTOPOK = "LOCATIONSTOPOK";
    inline static const std::string NAVINEW = "NAVINEW";
    inline static const std::string NAVIQUER = "NAVIQUER";
    inline static const std::string NEWDEVICEFOUND = "NEWDEVICEFOUND";
    inline static const std::string NEWNOINIT = "NEWNOINIT";
    inline static const std::string NODEVICEFOUND = "NODEVICEFOUND";
    inline static const std::string NOTDEF = "NOTDEF";
    inline static const std::string NOTENABLED = "NOTENABLED";
    inline static const std::string NOTIFY = "NOTIFY";
    inline static const std::string NOTIFYNOK = "NOTIFYNOK";
    inline static const std::string NOTIFYOK = "NOTIFYOK";
    inline static const std::string ONE00DEVICEFOUND = "ONE00DEVICEFOUND";
    inline static const std::string ONEDEVICEFOUND = "ONEDEVICEFOUND";
    inline static const std::string OUTXMLEMPFANGEN = "OUTXMLEMPFANGEN";
    inline static const std::string PAUSEOK = "PAUSEOK";
    inline static const std::string PERMISSIONNOK = "PERMISSIONNOK";
    inline static const std::string PERMISSIONOK = "PERMISSIONOK";
    inline static const std::string PLAYOK = "PLAYOK";
    inline static const std::string PROGRAMMINFOWEB = "PROGRAMMINFOWEB";
    inline static const std::string READMESSWERTE = "READMESSWERTE";
    inline static const std::string READYTOSCANBARCODE = "READYTOSCANBARCODE";
    inline static const std::string RNDDEFAULT = "RNDDEFAULT";
    inline static const std::string RNDEINSTELLUNGEN = "RNDEINSTELLUNGEN";
    inline static const std::string RNDTHERAPEUT = "RNDTHERAPEUT";
    inline static const std::string SCANSTOPPED = "SCANSTOPPED";
    inline static const std::string SECURITYERROR = "SECURITYERROR";
    inline static const std::string SEITE1 = "SEITE1";
    inline static const std::string SEITE2 = "SEITE2";
    inline static const std::string SEITEINFOWEB = "SEITEINFOWEB";
    inline static const std::string SENDADRESSOK = "SENDADRESSOK";
    inline static const std::string SENDID = "SENDID";
    inline static const std::string SENDRNDOK = "SENDRNDOK";
    inline static const std::string SERVICEOK = "SERVICEOK";
    inline static const std::string SERVICEREQUESTNOK = "SERVICEREQUESTNOK";
    inline static const std::string SERVICEREQUESTOK = "SERVICEREQUESTOK";
    inline static const std::string SOADRESS0 = "SOADRESS0";
    inline static const std::string SOMEDEVICEFOUND = "SOMEDEVICEFOUND";
    inline static const std::string STARTSCANADR_00 = "STARTSCANADR_00";
    inline static const std::string STARTSCANADR_XX = "STARTSCANADR_XX";
    inline static const std::string STEPPING = "STEPPING";
    inline static const std::string STEPPINGENDE = "STEPPINGENDE";
    inline static const std::string STOP = "STOP";
    inline static const std::string STOPOK = "STOPOK";
    inline static const std::string STOPOKAPPEND = "STOPOKAPPEND";
    inline static const std::string STOPSCAN = "STOPSCAN";
    inline static const std::string THERAPEUTENTAN = "THERAPEUTENTAN";
    inline static const std::string TWODEVICEFOUND = "TWODEVICEFOUND";
    inline static const std::string UPDATEOK = "UPDATEOK";
    inline static const std::string UPDATEOKBEST = "UPDATEOKBEST";
    inline static const std::string WEBSEITE = "WEBSEITE";
    inline static const std::string XMLHASHNOK = "XMLHASHNOK";
    inline static const std::string XMLLOADED = "XMLLOADED";
    inline static const std::string XMLLOADERROR = "XMLLOADERROR";
    inline static const std::string XMLWRITEDEFAULT = "XMLWRITEDEFAULT";

    static Stati& getInstance();
    // Forgets the one instance, as a new process would (tests).
    static void resetInstance();

    // ---- status slots (the first seven are traced on change while showStati is on)
    const std::string& appStatus() const { return appStatus_; }
    void setAppStatus(const std::string& v);
    const std::string& progStatus() const { return progStatus_; }
    void setProgStatus(const std::string& v);
    const std::string& socketStatus() const { return socketStatus_; }
    void setSocketStatus(const std::string& v);
    const std::string& blueToothStatus() const { return blueToothStatus_; }
    void setBlueToothStatus(const std::string& v);
    const std::string& galleryStatus() const { return galleryStatus_; }
    void setGalleryStatus(const std::string& v);
    const std::string& windowStatus() const { return windowStatus_; }
    void setWindowStatus(const std::string& v);
    const std::string& semaphoreStatus() const { return semaphoreStatus_; }
    void setSemaphoreStatus(const std::string& v);
    const std::string& batteryStatus() const { return batteryStatus_; }
    void setBatteryStatus(const std::string& v) { batteryStatus_ = v; }

    // ---- the settings' stored object, as the settings dialog hands it over
    const std::shared_ptr<StoredObject>& soStatus() const { return soStatus_; }
    void setSoStatus(std::shared_ptr<StoredObject> so);

    // ---- pass-throughs onto the record `savedValue` of soStatus: no flush, no record creation
    std::int32_t kanal() const;
    void setKanal(std::int32_t v);
    std::int32_t modus() const;
    void setModus(std::int32_t v);
    std::int32_t runmode() const;
    void setRunmode(std::int32_t v);
    bool kanalswap() const;
    void setKanalswap(bool v);
    bool sound() const;
    void setSound(bool v);
    bool notification() const;
    void setNotification(bool v);
    std::optional<std::string> appVersion() const;
    void setAppVersion(const std::string& v);

    // ---- app-wide values, neither traced nor persisted
    const std::string& progOrigin() const { return progOrigin_; }
    void setProgOrigin(const std::string& v) { progOrigin_ = v; }
    const std::string& configType() const { return configType_; }
    void setConfigType(const std::string& v) { configType_ = v; }
    const std::string& outprogsxmltype() const { return outprogsxmltype_; }
    void setOutprogsxmltype(const std::string& v) { outprogsxmltype_ = v; }
    double outxmlSchemaVersion() const { return outxmlSchemaVersion_; }
    void setOutxmlSchemaVersion(double v) { outxmlSchemaVersion_ = v; }
    bool correctxmlversion() const { return correctxmlversion_; }
    void setCorrectxmlversion(bool v) { correctxmlversion_ = v; }
    bool eol() const { return eol_; }
    void setEol(bool v) { eol_ = v; }
    bool configUpdate() const { return configUpdate_; }
    void setConfigUpdate(bool v) { configUpdate_ = v; }
    const std::optional<std::string>& Systemsprache() const { return systemsprache_; }
    void setSystemsprache(const std::string& v) { systemsprache_ = v; }
    const std::vector<std::string>& sprachenBezeichner_arr() const { return sprachenBezeichner_; }
    void setSprachenBezeichner_arr(std::vector<std::string> v) { sprachenBezeichner_ = std::move(v); }
    // The phone-information record `deviceInfo`; empty until the controller stores it.
    pugi::xml_node device_XML() const { return deviceXml_.document_element(); }
    void setDevice_XML(const pugi::xml_node& node);
    const Value& version_Obj() const { return versionObj_; }
    void setVersion_Obj(Value v) { versionObj_ = std::move(v); }
    bool rndStatusConfirmed() const { return rndStatusConfirmed_; }
    void setRndStatusConfirmed(bool v) { rndStatusConfirmed_ = v; }
    bool showStati() const { return showStati_; }
    void setShowStati(bool v) { showStati_ = v; }

    // ---- holders for the status recorder, which is not built: nothing reads them
    void giveStage(EventDispatcher* stage) { stage_ = stage; }
    EventDispatcher* stage() const { return stage_; }
    std::vector<EventDispatcher*> mcs_array;
    // Traces its line and writes the summary's header; the summary is always empty.
    void printSumArray();

    Stati(const Stati&) = delete;
    Stati& operator=(const Stati&) = delete;

private:
    Stati();
    void setTraced(std::string& slot, const std::string& v, const char* label);
    void traceBlock(const char* tag, const std::string& secondLine) const;
    Value record() const;  // savedValue of soStatus, or undefined
    void writeThrough(const char* key, Value v, const char* traceText, const char* tag);

    std::string appStatus_ = NEWNOINIT;
    std::string progStatus_ = NEWNOINIT;
    std::string socketStatus_ = NEWNOINIT;
    std::string blueToothStatus_ = NEWNOINIT;
    std::string galleryStatus_ = NEWNOINIT;
    std::string windowStatus_ = APPFORGROUND;
    std::string semaphoreStatus_ = RNDDEFAULT;
    std::string batteryStatus_ = NEWNOINIT;

    std::shared_ptr<StoredObject> soStatus_;
    std::string progOrigin_ = "AS";
    std::string configType_;
    std::string outprogsxmltype_;
    double outxmlSchemaVersion_ = 1;
    bool correctxmlversion_ = true;
    bool eol_ = false;
    bool configUpdate_ = false;
    std::optional<std::string> systemsprache_;
    std::vector<std::string> sprachenBezeichner_;
    pugi::xml_document deviceXml_;
    Value versionObj_ = Value::record();
    bool rndStatusConfirmed_ = false;
    bool showStati_ = false;
    EventDispatcher* stage_ = nullptr;
};

}  // namespace mivra
