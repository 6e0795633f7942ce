#pragma once
// kvtSocket: the app's one connection to the maker's server.
//
// A framed text socket to the server host (port 3000 by default, both settings). Every
// message either way is one frame: the JSON record {name, daten, zip}, AES-encrypted by the
// cipher wrapper in force, ended by a zero byte. Outgoing frames are encrypted when their
// message is built and leave one per 500 ms; a message built while the socket is not
// connected is dropped. After a close or an I/O error the link connects again 15,000 ms
// later, with the first vector in force, and repeats the last device registration 500 ms
// after that connection is made.
//
// Over it: the handshake with the device's random value, the device's registration,
// compliance records, the therapist code, notes, log and trace, the routing of the alert
// dialog's answers, and the catalogue update.
//
// The link has no signal of its own: it reports through the catalogue store's signal
// (LinkStore::dispatch). It never traces the key, a vector, the therapist code or the
// plain text of a frame.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "catalogue/aes_encryption.h"
#include "catalogue/link_alert.h"
#include "catalogue/link_frame.h"
#include "catalogue/link_settings.h"
#include "catalogue/server_link.h"
#include "runtime/socket.h"
#include "runtime/timer.h"
#include "runtime/value.h"

namespace mivra {

class ErrorStrings;

// What the link uses of the catalogue store.
struct LinkStore {
    // Dispatches (channel, {key, value}) on the store's signal.
    std::function<void(const std::string& channel, const std::string& key, const std::string& value)> dispatch;
    // Writes an accepted catalogue's text as the device's copy; false when nothing will be
    // written (no device address with the loaded catalogue).
    std::function<bool(const std::string& text)> writeCatalogue;
    // Drops the store's cached button table.
    std::function<void()> dropButtonTable;
};

class KvtSocket : public ServerLink {
public:
    // Channels, keys and values of the link's signals.
    static inline const std::string kChannel = "FromKvtSocket";
    static inline const std::string kConfigChannel = "config_sym";
    static inline const std::string kKeySocket = "SOCKET";
    static inline const std::string kKeyAlert = "ALERTSYM";
    static inline const std::string kKeyConfig = "CONFIG";
    static constexpr const char* kConfigUpdate = "UPDATE";  // on kConfigChannel: the schema is supported
    static inline const std::string kReceiverName = "kvtSocket";
    // The values of the link's "SOCKET" signal.
    static constexpr const char* kSignalSocketConnect = "SOCKET_CONNECT";
    static constexpr const char* kSignalSocketClose = "SOCKET_CLOSE";
    static constexpr const char* kSignalSocketError = "SOCKET_ERROR";
    static constexpr const char* kSignalRndOk = "RND_OK";
    static constexpr const char* kSignalConfigType = "CONFIGTYPE";
    static constexpr const char* kSignalWrongVersion = "WRONGVERSION";
    static constexpr const char* kSignalUpdateSame = "UpdateNOK==";
    static constexpr const char* kSignalUpdateOlder = "UpdateNOK<<";
    static constexpr const char* kSignalHashRefused = "HashNOKreceived";
    static constexpr const char* kSignalUpdateOk = "UpdateOK!";
    static constexpr const char* kSignalUpdateEnde = "UpdateEnde!";
    static constexpr const char* kSignalUpdateCancel = "UpdateCancel!";
    // The OK word of the alert that shows a note from the server.
    static constexpr const char* kKeyOkNote = "alertSentKeyOkNote";

    static constexpr double TIMESENDSOCKET = 500;
    static constexpr double socketIOErrorTIME = 15000;
    static constexpr double TRACEDELAY = 2000;
    static constexpr double TIMEOUTSINGLEPROTTIME = 2000;
    static constexpr double TIMEOUTLOADUPDATETIME = 60000;
    static constexpr double UPDATETIME = 1000;
    static constexpr double FIRSTINSTALLATIONTIME = 7000;

    static constexpr const char* kNoDevice = "00:00:00:00:00:00";

    // Connects at once (the socket's events come later through the loop). Without a socket
    // given, makeFramedSocket() makes one (TCP unless a factory is set).
    KvtSocket(LinkStore store, std::string host, LinkSettings settings = LinkSettings::load(),
              std::unique_ptr<FramedSocket> socket = nullptr);
    ~KvtSocket() override;
    KvtSocket(const KvtSocket&) = delete;
    KvtSocket& operator=(const KvtSocket&) = delete;

    // --- ServerLink
    std::string makeHash(const std::string& text) override;
    void setErrorStrings(ErrorStrings* texts) override;
    void setAlert_mc(AlertSym* alert) override;
    bool sentAdress(const std::string& address, const pugi::xml_document& catalogue, const std::string& catalogueText,
                    const std::string& randomText) override;
    bool sendComplianceData(const std::string& record) override;
    std::string getRandom() override;
    bool sendKeyData(const std::string& code) override;
    bool updateAccepted() const override { return UPDATE; }
    void setUpdateAccepted(bool accepted) override {
        UPDATE = accepted;
        if (!accepted) writePending_ = false;  // the store has written the accepted copy
    }
    bool aktiviereUpdate() override;
    void getOutXmlVersion(bool fromSettings) override;
    bool checkOutXmlSchemaVersion() override;
    bool neuInstallation() const override { return neuInstallation_; }
    void setNeuInstallation(bool first) override { neuInstallation_ = first; }
    void stop_callstringifyAndSent() override;

    // --- transport
    // Puts the first vector in force again and, unless connected, connects.
    void connectSocket();
    static std::string komprimiere(const std::string& text) { return link::komprimiere(text); }
    // Expands `zip`; data that cannot be expanded is traced and read unexpanded; data that
    // would expand beyond the cap is traced and dropped ("").
    std::string dekomprimiere(const std::string& text);
    AESEncryption& aes() { return *aes_; }

    // --- messages
    bool sentLogString(const std::string& text);
    // Keeps the text; "trace" leaves 2,000 ms after the last call, with the last text.
    bool sentTraceString(const std::string& text);
    // Becomes the receiver of this dialog (the app's dialog comes through setAlert_mc);
    // nullptr: the dialog goes, and no alert is shown until the next one.
    void setAlertDialog(LinkAlert* alert);
    // The link's own trace lines (off by default); warnings are always traced.
    void setLocalTrace(bool on) { blnLocalTrace = on; }

    // The store could not write the accepted catalogue it was handed (its write runs
    // later, on its own): the update ends as a cancellation and the catalogue installed
    // before stands again. Nothing happens when no handed-over copy is pending.
    void catalogueWriteFailed();

    // The answer of the alert dialog, as its signal brings it.
    void handleSignalSender(const std::string& channel, const Value& record);

    // --- state, for the store, the controller and tests
    bool UPDATE = false;
    bool isConnected() const { return socket_->isConnected(); }
    std::size_t queuedFrames() const { return socketSendArr.size(); }
    const std::string& deviceVector() const { return deviceRandom; }
    bool registered() const { return registered_; }
    const pugi::xml_document& installedCatalogue() const { return deviceXML; }
    FramedSocket& socket() { return *socket_; }
    const LinkSettings& settings() const { return settings_; }

private:
    struct QueuedFrame {
        std::string cipherText;
        // Told whether the frame was written (true) or dropped unwritten (false).
        std::function<void(bool written)> done;
    };
    using Handler = void (KvtSocket::*)(const link::Json& record);

    bool stringifyAndSent(const std::string& name, const std::string& daten, bool zip,
                          std::function<void(bool written)> done = nullptr);
    void onPacingTick();
    void dropQueue(const char* why);

    void onConnected();
    void onClosed();
    void onError(FramedSocket::ErrorKind kind, const std::string& reason);
    void onIncomingData(const std::string& frame);
    void onOversized(std::size_t bytes);
    void onReconnectTimer();
    void onAddressTimer();

    // Incoming messages, by name.
    void onRnd(const link::Json& record);
    void onAddress(const link::Json& record);
    void onAppInfo(const link::Json& record);
    void onSendNote(const link::Json& record);
    void onSendNoteKey(const link::Json& record);
    void onOutXmlVersion(const link::Json& record);
    void onAcceptUpdate(const link::Json& record);
    void onOutXml(const link::Json& record);

    void sendStoredCompliance();
    void prepareUploadText();
    void getXmlUpdate();
    void sendDevXml();
    void showUpdateQuestion();
    void onUpdateWatchdog();
    void onWriteDelay();
    void interpretStringEvent(const std::string& word);
    void resUpdate(const std::string& word);
    void endFailedUpdate(const std::string& signalValue);

    void outAlert(const std::string& key1, const std::string& text2, const std::string& text3,
                  const std::string& key4, const std::string& ok, const std::string& cancel, const std::string& no,
                  bool showOk, bool showCancel, bool showNo);
    std::string guiText(const std::string& key) const;
    std::string errorText(const std::string& key) const;

    void signal(const std::string& value) { dispatch(kChannel, kKeySocket, value); }
    void dispatch(const std::string& channel, const std::string& key, const std::string& value);
    void trace(const std::string& method, const std::string& text) const;
    void warn(const std::string& method, const std::string& text) const;
    std::string withoutServer(std::string reason) const;

    LinkStore store_;
    std::string IP;
    LinkSettings settings_;
    std::unique_ptr<FramedSocket> socket_;
    std::unique_ptr<AESEncryption> aes_;
    std::map<std::string, Handler> handlers_;

    // Registration data of the last sentAdress; the reconnection repeats the call with it.
    std::string deviceRandom;
    std::string deviceMacAdress;
    pugi::xml_document deviceXML;
    std::string deviceString;
    std::string devicerand_Str;
    std::string sBuffer;          // the address to register
    bool registered_ = false;     // a sentAdress with an address has been made this run
    // A reconnection was started: the registration is repeated once it has connected.
    bool registrationRepeatDue_ = false;
    bool bln_sentAppInfoAS = false;

    std::deque<QueuedFrame> socketSendArr;
    // Stored compliance records whose frames wait in the queue, so that a second
    // registration answer does not queue them twice.
    std::multiset<std::string> storedInFlight_;

    // Update state.
    bool neuInstallation_ = false;
    bool bln_aktiviereUpdate = false;
    std::string outXmlString;
    pugi::xml_document receivedXML;
    bool haveReceived_ = false;
    std::string masc;
    // An accepted copy handed to the store whose write has not completed yet, and the
    // installed catalogue before it (none once a new registration brought its own).
    bool writePending_ = false;
    std::unique_ptr<pugi::xml_document> beforeWriteXML_;
    std::string beforeWriteString_;

    std::string traceBuf;
    bool blnLocalTrace = false;

    // The text table of the link's alerts: the catalogue store's, which owns this link and
    // outlives it; whoever hands another keeps it alive or hands nullptr before it goes.
    // None: keys are shown as they are.
    ErrorStrings* myError = nullptr;
    // The dialog in use: the adapter below, or a dialog its owner handed to setAlertDialog
    // and takes back with setAlertDialog(nullptr) before it goes. None: alerts are traced.
    LinkAlert* alert_mc = nullptr;
    // Ours: the adapter of the controller's dialog.
    std::unique_ptr<LinkAlert> ownedAlertAdapter_;
    // The controller's dialog behind the adapter, owned by the controller. Its going is seen
    // by the adapter when it is held by a shared pointer; otherwise the controller calls
    // setAlert_mc(nullptr) (or hands the next dialog) before it goes.
    AlertSym* alertSym_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    Timer socketSendTimer{TIMESENDSOCKET, 0};
    Timer socketIOErrorTimer{socketIOErrorTIME, 0};
    Timer sendAddressDelayedTimer{TIMESENDSOCKET, 0};
    Timer tracedelay{TRACEDELAY, 0};
    Timer timeOutSingleProt{TIMEOUTSINGLEPROTTIME, 0};
    Timer timeOutLoadUpdateTimer{TIMEOUTLOADUPDATETIME, 0};
    Timer updateTimeOut{UPDATETIME, 0};
    std::unique_ptr<Timer> firstInstallationTimer_;
};

// Sets the catalogue store's factory so that Programme::init makes a KvtSocket.
void useKvtSocketForServerLink(LinkSettings settings = LinkSettings::load());

}  // namespace mivra
