#include "catalogue/kvt_socket.h"

#include <algorithm>
#include <cmath>

#include "catalogue/link_update.h"
#include "core/alert_sym.h"
#include "core/error_strings.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"

namespace mivra {

namespace {

const std::string kTagPrefix = "kvtSocket_package kvtSocket.";

// Message names of the link, both ways.
const std::string kRnd = "rnd";
const std::string kAddress = "address";
const std::string kAppInfo = "appInfoAS";
const std::string kCompliance = "compliance";
const std::string kKey = "key";
const std::string kSendNote = "sendNote";
const std::string kSendNoteKey = "sendNoteKey";
const std::string kLog = "log";
const std::string kTrace = "trace";
const std::string kOutXmlVersion = "outxmlversion";
const std::string kDevXml = "devXml";
const std::string kAktiviereUpdate = "aktiviereUpdate";
const std::string kAcceptUpdate = "acceptUpdate";
const std::string kOutXml = "outXml";
const std::string kUpdateOk = "UPDATE OK";
const std::string kUpdateNok = "UPDATE NOK";
const std::string kUpdateCancel = "UPDATE CANCEL";

constexpr std::size_t kTherapistCodeChars = 9;

// The first "\n" (backslash and n) of a looked-up text becomes a line break.
std::string firstLineBreak(std::string text) {
    const auto at = text.find("\\n");
    if (at != std::string::npos) text.replace(at, 2, "\n");
    return text;
}

// The app's alert dialog as the link uses it. The controller owns the dialog; one held by a
// shared pointer is watched, so its going is noticed (gone()) without a word from the owner.
class AlertSymLinkAlert : public LinkAlert {
public:
    explicit AlertSymLinkAlert(alert_sym& alert) : alert_(alert), watched_(alert.weak_from_this()) {
        watching_ = !watched_.expired();
    }
    bool gone() const override { return watching_ && watched_.expired(); }
    void setSignalReceiver(const std::string& name) override { alert_.setSignalReceiver(name); }
    void setAlertNotificatonString(const std::string& ok, const std::string& cancel, const std::string& no) override {
        alert_.setAlertNotificatonString(ok, cancel, no);
    }
    void configAlertButtons(bool ok, bool cancel, bool no) override { alert_.configAlertButtons(ok, cancel, no); }
    void setPlainText(const std::string& text) override { alert_.setText(text); }  // shown as plain text
    void show() override { alert_.show(); }
    ChannelSignal& answers() override { return alert_.signal; }

private:
    alert_sym& alert_;
    std::weak_ptr<DisplayObject> watched_;
    bool watching_ = false;
};

}  // namespace

KvtSocket::KvtSocket(LinkStore store, std::string host, LinkSettings settings, std::unique_ptr<FramedSocket> socket)
    : store_(std::move(store)),
      IP(std::move(host)),
      settings_(std::move(settings)),
      socket_(socket ? std::move(socket) : makeFramedSocket()) {
    Stati::getInstance().setRndStatusConfirmed(false);

    socket_->setMaxFrameBytes(settings_.maxFrameBytes);
    socket_->connected.add(this, [this] { onConnected(); });
    socket_->closed.add(this, [this] { onClosed(); });
    socket_->error.add(this, [this](FramedSocket::ErrorKind k, const std::string& why) { onError(k, why); });
    socket_->data.add(this, [this](const std::string& frame) { onIncomingData(frame); });
    socket_->oversized.add(this, [this](std::size_t n) { onOversized(n); });

    handlers_ = {
        {kRnd, &KvtSocket::onRnd},
        {kAddress, &KvtSocket::onAddress},
        {kAppInfo, &KvtSocket::onAppInfo},
        {kSendNote, &KvtSocket::onSendNote},
        {kSendNoteKey, &KvtSocket::onSendNoteKey},
        {kOutXmlVersion, &KvtSocket::onOutXmlVersion},
        {kAcceptUpdate, &KvtSocket::onAcceptUpdate},
        {kOutXml, &KvtSocket::onOutXml},
    };

    socketSendTimer.tick.add(this, [this](int) { onPacingTick(); });
    socketIOErrorTimer.tick.add(this, [this](int) { onReconnectTimer(); });
    sendAddressDelayedTimer.tick.add(this, [this](int) { onAddressTimer(); });
    tracedelay.tick.add(this, [this](int) {
        tracedelay.stop();
        stringifyAndSent(kTrace, traceBuf, false);
    });
    timeOutSingleProt.tick.add(this, [this](int) { showUpdateQuestion(); });
    timeOutLoadUpdateTimer.tick.add(this, [this](int) { onUpdateWatchdog(); });
    updateTimeOut.tick.add(this, [this](int) { onWriteDelay(); });

    connectSocket();
}

KvtSocket::~KvtSocket() {
    socket_->connected.remove(this);
    socket_->closed.remove(this);
    socket_->error.remove(this);
    socket_->data.remove(this);
    socket_->oversized.remove(this);
    // Frames that never left are dropped as at a close: a compliance record among them goes
    // back to the stored list, to leave with the next link.
    dropQueue("link ended");
    // Dialogs may outlive the link or go before it; their listeners check alive_.
    *alive_ = false;
}

// ---------------------------------------------------------------- trace and signals

void KvtSocket::trace(const std::string& method, const std::string& text) const {
    if (blnLocalTrace) UserTrace::getInstance().print(kTagPrefix + method, Value(text));
}

void KvtSocket::warn(const std::string& method, const std::string& text) const {
    UserTrace::getInstance().print(kTagPrefix + method, Value(text));
}

// A socket's reason for an error, without the server's host and port (they are never traced).
std::string KvtSocket::withoutServer(std::string reason) const {
    static const std::string kServer = "the server";
    const auto cut = [&reason](const std::string& what) {
        if (what.empty()) return;
        for (auto at = reason.find(what); at != std::string::npos; at = reason.find(what, at + kServer.size()))
            reason.replace(at, what.size(), kServer);
    };
    cut(IP + ":" + std::to_string(settings_.port));
    cut(IP);
    return reason;
}

void KvtSocket::dispatch(const std::string& channel, const std::string& key, const std::string& value) {
    if (store_.dispatch) store_.dispatch(channel, key, value);
}

// ---------------------------------------------------------------- transport

void KvtSocket::connectSocket() {
    aes_ = std::make_unique<AESEncryption>(settings_.key, settings_.firstVector);
    if (!socket_->isConnected()) {
        trace("connectSocket", "connecting to the server");
        socket_->connect(IP, settings_.port);
    }
}

std::string KvtSocket::makeHash(const std::string& text) { return aes_->makeHash(text); }

std::string KvtSocket::dekomprimiere(const std::string& text) {
    link::Expansion e = link::dekomprimiere(text, settings_.maxExpandedBytes);
    switch (e.status) {
        case link::Expansion::Status::Ok:
            break;
        case link::Expansion::Status::Failed:
            warn("dekomprimiere", "data cannot be expanded; taken unexpanded");
            break;
        case link::Expansion::Status::TooLarge:
            warn("dekomprimiere", "expanded data over the cap of " + std::to_string(settings_.maxExpandedBytes) +
                                      " bytes; dropped");
            break;
    }
    return std::move(e.text);
}

bool KvtSocket::stringifyAndSent(const std::string& name, const std::string& daten, bool zip,
                                 std::function<void(bool)> done) {
    // A frame built while not connected would be dropped at once: it is not built at all.
    if (!socket_->isConnected()) {
        trace("stringifyAndSent", "\"" + name + "\" dropped: not connected");
        return false;
    }
    const std::string json = zip ? link::recordJson(name, "", komprimiere(daten)) : link::recordJson(name, daten, "");
    std::string cipherText = aes_->encrypt(json);
    if (cipherText.empty()) {
        warn("stringifyAndSent", "\"" + name + "\" could not be encrypted; dropped");
        return false;
    }
    socketSendArr.push_back(QueuedFrame{std::move(cipherText), std::move(done)});
    socketSendTimer.start();
    trace("stringifyAndSent", "\"" + name + "\" queued");
    return true;
}

void KvtSocket::onPacingTick() {
    if (socketSendArr.empty()) {
        socketSendTimer.stop();
        return;
    }
    QueuedFrame frame = std::move(socketSendArr.front());
    socketSendArr.pop_front();
    const bool written = socket_->write(frame.cipherText);
    if (!written) warn("onPacingTick", "a queued frame could not be written; dropped");
    if (frame.done) frame.done(written);
}

void KvtSocket::dropQueue(const char* why) {
    if (socketSendArr.empty()) return;
    // Frames were encrypted under this connection's vectors; a new connection starts with
    // the first vector and could not read them.
    warn("dropQueue", std::to_string(socketSendArr.size()) + " queued frames dropped: " + why);
    std::deque<QueuedFrame> dropped;
    dropped.swap(socketSendArr);
    for (auto& f : dropped)
        if (f.done) f.done(false);
}

void KvtSocket::onConnected() {
    Stati::getInstance().setSocketStatus(Stati::CONNECTED);
    trace("onConnected", "connected");
    // A reconnection repeats the registration only now: built before, its "rnd" would be
    // dropped while the vector switch still happened.
    if (registrationRepeatDue_) sendAddressDelayedTimer.start();
    signal(kSignalSocketConnect);
}

void KvtSocket::onClosed() {
    Stati& st = Stati::getInstance();
    st.setSocketStatus(Stati::CLOSED);
    st.setRndStatusConfirmed(false);
    dropQueue("socket closed");
    sendAddressDelayedTimer.stop();  // a repeat not yet made waits for the next connection
    trace("onClosed", "closed");
    signal(kSignalSocketClose);
    socketIOErrorTimer.start();
}

void KvtSocket::onError(FramedSocket::ErrorKind kind, const std::string& reason) {
    Stati& st = Stati::getInstance();
    if (kind == FramedSocket::ErrorKind::Security) {
        st.setSocketStatus(Stati::SECURITYERROR);
        warn("onSecurityError", "security error: " + withoutServer(reason));
        return;
    }
    st.setSocketStatus(Stati::IOERROR);
    // The connection is gone as after a close: the next one needs a handshake of its own.
    st.setRndStatusConfirmed(false);
    dropQueue("I/O error");
    sendAddressDelayedTimer.stop();
    warn("onIOError", "I/O error: " + withoutServer(reason));
    signal(kSignalSocketError);
    socketIOErrorTimer.start();
}

void KvtSocket::onOversized(std::size_t bytes) {
    warn("onIncomingData", "frame of " + std::to_string(bytes) + " bytes over the cap of " +
                               std::to_string(settings_.maxFrameBytes) + "; dropped");
}

void KvtSocket::onReconnectTimer() {
    socketIOErrorTimer.stop();
    trace("onReconnectTimer", "reconnecting");
    registrationRepeatDue_ = true;
    connectSocket();
}

void KvtSocket::onAddressTimer() {
    sendAddressDelayedTimer.stop();
    if (!socket_->isConnected()) return;  // the next connection starts the timer again
    registrationRepeatDue_ = false;
    const std::string address = deviceMacAdress;
    const std::string text = deviceString;
    const std::string random = devicerand_Str;
    pugi::xml_document doc;
    doc.reset(deviceXML);
    const bool sent = sentAdress(address, doc, text, random);
    trace("onAddressTimer", std::string("repeated registration: ") + (sent ? "true" : "false"));
}

void KvtSocket::onIncomingData(const std::string& frame) {
    const std::string plain = aes_->decrypt(frame);
    if (plain.empty()) {
        warn("onIncomingData", "frame of " + std::to_string(frame.size()) + " bytes cannot be decrypted; dropped");
        return;
    }
    link::RecordError err = link::RecordError::None;
    const auto record = link::parseRecord(plain, &err);
    if (!record) {
        warn("onIncomingData", std::string("frame dropped: ") + link::recordErrorText(err));
        return;
    }
    const std::string name = (*record)["name"].get<std::string>();
    const auto it = handlers_.find(name);
    if (it == handlers_.end()) {
        trace("onIncomingData", "unknown message ignored");
        return;
    }
    trace("onIncomingData", "\"" + name + "\" received");
    (this->*(it->second))(*record);
}

// ---------------------------------------------------------------- registration

bool KvtSocket::sentAdress(const std::string& address, const pugi::xml_document& catalogue,
                           const std::string& catalogueText, const std::string& randomText) {
    Stati::getInstance().setSocketStatus(Stati::SENDID);
    deviceMacAdress = address;
    if (&catalogue != &deviceXML) deviceXML.reset(catalogue);
    deviceString = catalogueText;
    beforeWriteXML_.reset();  // the store's catalogue now, whatever a pending write does
    devicerand_Str = randomText;
    deviceRandom = aes_->makeHash(randomText).substr(0, link::kVectorChars);
    if (address.empty() || address == kNoDevice) {
        trace("sentAdress", "no device address; nothing sent");
        return false;
    }
    const bool queued = stringifyAndSent(kRnd, randomText, false);
    // The server takes the device vector on reading "rnd": without that frame the first
    // vector stays in force, and the registration is made once the socket connects.
    if (queued) aes_->init(deviceRandom);
    else if (!socket_->isConnected()) registrationRepeatDue_ = true;
    sBuffer = address;
    registered_ = true;
    return queued;
}

void KvtSocket::onRnd(const link::Json& record) {
    Stati& st = Stati::getInstance();
    st.setSocketStatus(Stati::SENDRNDOK);
    const std::string answer = aes_->makeHash(link::textMember(record, "daten")).substr(0, link::kVectorChars);
    if (registered_ && answer == deviceRandom) {
        st.setRndStatusConfirmed(true);
        stringifyAndSent(kAddress, sBuffer, false);
        signal(kSignalRndOk);
    } else {
        st.setRndStatusConfirmed(false);
        warn("onRnd", "handshake not passed");
    }
}

void KvtSocket::onAddress(const link::Json& record) {
    Stati& st = Stati::getInstance();
    if (!st.rndStatusConfirmed()) {
        warn("onAddress", "registration answer before a passed handshake; ignored");
        return;
    }
    if (link::textMember(record, "daten") != sBuffer) {
        trace("onAddress", "registration answer for another address; ignored");
        return;
    }
    if (!bln_sentAppInfoAS) {
        bln_sentAppInfoAS = true;
        stringifyAndSent(kAppInfo, "", false);
    }
    sendStoredCompliance();

    if (link::hasMember(record, "configType")) {
        const std::string configType = link::textMember(record, "configType");
        st.setConfigType(configType);
        MySharedObject& so = MySharedObject::getInstance();
        if (configType != so.configType()) {
            so.setConfigType(configType);
            if (!configType.empty()) {
                signal(kSignalConfigType);
                return;
            }
        }
    }
    st.setSocketStatus(Stati::SENDADRESSOK);
    if (link::flagMember(record, "update") || neuInstallation_) {
        prepareUploadText();
        stringifyAndSent(kOutXmlVersion, "", false);
    }
    if (link::hasMember(record, "outprogsxmltype"))
        st.setOutprogsxmltype(link::textMember(record, "outprogsxmltype"));
}

void KvtSocket::sendStoredCompliance() {
    MySharedObject& so = MySharedObject::getInstance();
    Value list = so.compliancedata();
    if (list.size() == 0 || !Stati::getInstance().rndStatusConfirmed()) return;
    // Newest first. A record leaves the stored list only once its frame is written, so a
    // close before that keeps it for the next registration.
    std::multiset<std::string> alreadyQueued = storedInFlight_;
    for (std::size_t i = list.size(); i-- > 0;) {
        const std::string record = list.at(i).asText();
        const auto inFlight = alreadyQueued.find(record);
        if (inFlight != alreadyQueued.end()) {
            alreadyQueued.erase(inFlight);
            continue;
        }
        const bool queued = stringifyAndSent(kCompliance, record, false, [this, record](bool written) {
            const auto it = storedInFlight_.find(record);
            if (it != storedInFlight_.end()) storedInFlight_.erase(it);
            if (!written) return;
            MySharedObject& store = MySharedObject::getInstance();
            Value stored = store.compliancedata();
            for (std::size_t k = stored.size(); k-- > 0;) {
                if (stored.at(k).asText() == record) {
                    stored.removeAt(k);
                    break;
                }
            }
            store.setCompliancedata(stored);
        });
        if (!queued) break;
        storedInFlight_.insert(record);
    }
}

bool KvtSocket::sendComplianceData(const std::string& record) {
    // A record whose frame is dropped before it is written goes to the stored list, to
    // leave after the next registration, as one that could not be queued would.
    return stringifyAndSent(kCompliance, record, false, [record](bool written) {
        if (!written) MySharedObject::getInstance().addcompliancedata(record);
    });
}

std::string KvtSocket::getRandom() {
    // The code means something only for a device whose handshake the server passed.
    if (!registered_ || !Stati::getInstance().rndStatusConfirmed()) return {};
    return AESEncryption::makeHashAS(deviceRandom).substr(0, kTherapistCodeChars);
}

bool KvtSocket::sendKeyData(const std::string& code) { return stringifyAndSent(kKey, code, false); }

bool KvtSocket::sentLogString(const std::string& text) { return stringifyAndSent(kLog, text, false); }

bool KvtSocket::sentTraceString(const std::string& text) {
    traceBuf = text;
    tracedelay.reset();
    tracedelay.start();
    return true;
}

void KvtSocket::onAppInfo(const link::Json& record) {
    // The server's own information text; a line of the link's local trace.
    trace("onAppInfo", "appInfoAS: " + link::textMember(record, "message"));
}

void KvtSocket::onSendNote(const link::Json& record) {
    if (!socket_->isConnected()) return;
    const std::string note = link::textMember(record, "outFile");
    stringifyAndSent(kSendNote, note, false);
    outAlert("", note, "", "", "alertSentNote", "", "", true, false, false);
}

void KvtSocket::onSendNoteKey(const link::Json& record) {
    outAlert("", errorText(link::textMember(record, "outFile")), "", "", kKeyOkNote, "", "", true, false,
             false);
}

// ---------------------------------------------------------------- alerts

void KvtSocket::setErrorStrings(ErrorStrings* texts) { myError = texts; }

void KvtSocket::setAlertDialog(LinkAlert* alert) {
    if (!alert) {
        // The dialog goes: nothing of it is used from now on.
        alert_mc = nullptr;
        return;
    }
    const bool sameDialog = alert == alert_mc;
    alert_mc = alert;
    alert_mc->setSignalReceiver(kReceiverName);
    if (sameDialog) return;
    // No owner key: a link made later at the same address must not find this listener as
    // its own. The listener stays on the dialog and goes quiet once the link is gone.
    std::weak_ptr<bool> alive = alive_;
    alert_mc->answers().add([this, alive](const std::string& channel, const Value& record) {
        const auto a = alive.lock();
        if (a && *a) handleSignalSender(channel, record);
    });
}

void KvtSocket::handleSignalSender(const std::string& channel, const Value& record) {
    if (channel != kReceiverName || record.get("key").asText() != kKeyAlert) return;
    const std::string word = record.get("value").asText();
    if (word == kUpdateOk || word == kUpdateNok || word == kUpdateCancel) {
        interpretStringEvent(word);
        return;
    }
    dispatch(kChannel, kKeyAlert, word);
}

std::string KvtSocket::guiText(const std::string& key) const {
    if (key.empty()) return {};
    return firstLineBreak(myError ? myError->getGuiText(key) : key);
}

std::string KvtSocket::errorText(const std::string& key) const { return myError ? myError->getErrorText(key) : key; }

void KvtSocket::outAlert(const std::string& key1, const std::string& text2, const std::string& text3,
                         const std::string& key4, const std::string& ok, const std::string& cancel,
                         const std::string& no, bool showOk, bool showCancel, bool showNo) {
    if (!alert_mc || alert_mc->gone()) {
        warn("outAlert", "no alert dialog to show");
        return;
    }
    alert_mc->setPlainText(guiText(key1) + " " + text2 + text3 + " " + guiText(key4));
    alert_mc->setAlertNotificatonString(ok, cancel, no);
    alert_mc->configAlertButtons(showOk, showCancel, showNo);
    alert_mc->show();
}

// ---------------------------------------------------------------- catalogue update

void KvtSocket::prepareUploadText() { outXmlString = std::string(link::kUploadDeclaration) + deviceString; }

void KvtSocket::getOutXmlVersion(bool fromSettings) {
    bln_aktiviereUpdate = fromSettings;
    stringifyAndSent(kOutXmlVersion, "", false);
}

bool KvtSocket::checkOutXmlSchemaVersion() {
    Stati& st = Stati::getInstance();
    const bool ok = st.outxmlSchemaVersion() == 1;
    st.setCorrectxmlversion(ok);
    return ok;
}

bool KvtSocket::aktiviereUpdate() {
    // Not connected: no request leaves, so no answer can be waited for.
    if (!socket_->isConnected()) {
        trace("aktiviereUpdate", "not connected");
        return false;
    }
    timeOutLoadUpdateTimer.reset();
    timeOutLoadUpdateTimer.start();
    return stringifyAndSent(kAktiviereUpdate, "", false);
}

void KvtSocket::stop_callstringifyAndSent() {
    if (firstInstallationTimer_) firstInstallationTimer_->stop();
}

void KvtSocket::onOutXmlVersion(const link::Json& record) {
    Stati& st = Stati::getInstance();
    double schema = 1;
    if (link::hasMember(record, "xmlSchemaVersion")) {
        const auto& v = record["xmlSchemaVersion"];
        if (v.is_number()) {
            schema = v.get<double>();
        } else {
            const std::string text = link::textMember(record, "xmlSchemaVersion");
            char* end = nullptr;
            schema = std::strtod(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size()) schema = std::nan("");
        }
    }
    st.setOutxmlSchemaVersion(schema);
    if (!checkOutXmlSchemaVersion()) {
        signal(kSignalWrongVersion);
        return;
    }
    if (bln_aktiviereUpdate) {
        bln_aktiviereUpdate = false;
        dispatch(kConfigChannel, kKeyConfig, kConfigUpdate);
        return;
    }
    getXmlUpdate();
}

void KvtSocket::sendDevXml() {
    stringifyAndSent(kDevXml, outXmlString, true);
    outXmlString.clear();
}

void KvtSocket::getXmlUpdate() {
    if (neuInstallation_) {
        neuInstallation_ = false;
        firstInstallationTimer_ = std::make_unique<Timer>(FIRSTINSTALLATIONTIME, 0);
        firstInstallationTimer_->tick.add(this, [this](int) {
            firstInstallationTimer_->stop();
            sendDevXml();
        });
        firstInstallationTimer_->start();
        return;
    }
    sendDevXml();
}

void KvtSocket::onAcceptUpdate(const link::Json&) {
    Stati& st = Stati::getInstance();
    if (!st.rndStatusConfirmed()) {
        warn("onAcceptUpdate", "acceptUpdate before a passed handshake; ignored");
        return;
    }
    prepareUploadText();
    if (checkOutXmlSchemaVersion()) stringifyAndSent(kDevXml, outXmlString, true);
    st.setSocketStatus(Stati::ACCEPTUPDATE);
}

void KvtSocket::endFailedUpdate(const std::string& signalValue) {
    timeOutLoadUpdateTimer.stop();
    signal(signalValue);
}

void KvtSocket::onOutXml(const link::Json& record) {
    Stati& st = Stati::getInstance();
    if (!registered_ || !st.rndStatusConfirmed()) {
        warn("onOutXml", "catalogue before a registration with a passed handshake; ignored");
        return;
    }
    st.setSocketStatus(Stati::OUTXMLEMPFANGEN);
    masc = link::textMember(record, "masc");

    const std::string text = dekomprimiere(link::textMember(record, "zip"));
    pugi::xml_document received;
    if (!link::parseCatalogue(text, received)) {
        warn("onOutXml", "received catalogue is no XML document; the installed one stands in");
        received.reset(deviceXML);
    }
    timeOutLoadUpdateTimer.stop();

    const std::string offered = link::versionOf(received);
    const std::string installed = link::versionOf(deviceXML);
    if (offered == installed) {
        stringifyAndSent(kUpdateNok, "", false);
        signal(kSignalUpdateSame);
        return;
    }
    if (!link::receivedIsNewer(offered, installed)) {
        stringifyAndSent(kUpdateNok, "", false);
        signal(kSignalUpdateOlder);
        return;
    }
    const std::string tag = link::tagOf(received);
    if (tag.empty() || aes_->makeHash(link::coveredText(link::compactXml(received))) != tag) {
        warn("onOutXml", "received catalogue's tag is missing or wrong");
        signal(kSignalHashRefused);
        return;
    }
    if (!link::receivedIsGreater(offered, installed)) {
        // Newer by the first rule but greater nowhere: ended as a version that is not
        // newer, so that the loading view and the server are not left waiting.
        stringifyAndSent(kUpdateNok, "", false);
        signal(kSignalUpdateOlder);
        return;
    }
    if (link::charCount(link::maskOf(received)) == link::charCount(masc)) link::setMask(received, masc);
    receivedXML.reset(received);
    haveReceived_ = true;
    timeOutSingleProt.reset();
    timeOutSingleProt.start();
}

void KvtSocket::showUpdateQuestion() {
    timeOutSingleProt.stop();
    outAlert("update1", "\n" + link::versionOf(receivedXML), "\n", "update2", kUpdateOk, kUpdateCancel, kUpdateNok,
             true, true, true);
}

void KvtSocket::onUpdateWatchdog() {
    timeOutLoadUpdateTimer.stop();
    warn("onUpdateWatchdog", "no catalogue from the server in time");
    outAlert("", errorText("Update Timeout"), "", "", "", kUpdateCancel, "", false, true, false);
}

void KvtSocket::resUpdate(const std::string& word) { stringifyAndSent(word, "", false); }

void KvtSocket::interpretStringEvent(const std::string& word) {
    Stati& st = Stati::getInstance();
    if (word == kUpdateOk) {
        st.setSocketStatus(Stati::UPDATEOK);
        signal(kSignalUpdateOk);
        UPDATE = true;
        resUpdate(kUpdateOk);
        updateTimeOut.reset();
        updateTimeOut.start();
    } else if (word == kUpdateNok) {
        UPDATE = false;
        haveReceived_ = false;
        resUpdate(kUpdateNok);
        signal(kSignalUpdateEnde);
    } else if (word == kUpdateCancel) {
        UPDATE = false;
        haveReceived_ = false;
        resUpdate(kUpdateCancel);
        signal(kSignalUpdateCancel);
    }
}

void KvtSocket::onWriteDelay() {
    updateTimeOut.stop();
    bool written = false;
    if (haveReceived_) {
        const std::string text = link::compactXml(receivedXML);
        written = store_.writeCatalogue && store_.writeCatalogue(text);
        if (store_.dropButtonTable) store_.dropButtonTable();
        if (written) {
            beforeWriteXML_ = std::make_unique<pugi::xml_document>();
            beforeWriteXML_->reset(deviceXML);
            beforeWriteString_ = deviceString;
            writePending_ = true;
            deviceXML.reset(receivedXML);
            deviceString = text;
        }
        // An offer is answered once; a later stray "UPDATE OK" writes nothing.
        haveReceived_ = false;
    }
    resUpdate(kUpdateNok);
    if (!written) {
        // Nothing will be written, so no reload will follow: end the update here.
        warn("onWriteDelay", "accepted catalogue cannot be written");
        UPDATE = false;
        endFailedUpdate("UpdateCancel!");
    }
}

void KvtSocket::catalogueWriteFailed() {
    if (!writePending_) return;
    writePending_ = false;
    warn("catalogueWriteFailed", "accepted catalogue could not be written");
    if (beforeWriteXML_) {
        deviceXML.reset(*beforeWriteXML_);
        deviceString = std::move(beforeWriteString_);
        beforeWriteXML_.reset();
    }
    // No reload will follow: end the update here, as one that cannot be handed over.
    UPDATE = false;
    endFailedUpdate("UpdateCancel!");
}

// ---------------------------------------------------------------- alert dialog of the app

void KvtSocket::setAlert_mc(AlertSym* alert) {
    if (!alert) {
        // The controller's dialog goes: its adapter with it.
        if (ownedAlertAdapter_ && alert_mc == ownedAlertAdapter_.get()) alert_mc = nullptr;
        ownedAlertAdapter_.reset();
        alertSym_ = nullptr;
        return;
    }
    // A new dialog at the address of one that went is a dialog of its own.
    if (alert == alertSym_ && ownedAlertAdapter_ && !ownedAlertAdapter_->gone()) {
        alert->setSignalReceiver(kReceiverName);
        return;
    }
    // The controller hands over every new dialog; the adapter of the previous one goes
    // with it (its listener stays on that dialog, which the controller has dropped).
    alertSym_ = alert;
    auto adapter = std::make_unique<AlertSymLinkAlert>(*alert);
    setAlertDialog(adapter.get());
    ownedAlertAdapter_ = std::move(adapter);
}

}  // namespace mivra
