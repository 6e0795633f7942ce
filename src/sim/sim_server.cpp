#include "sim/sim_server.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <unistd.h>

#include "catalogue/aes_encryption.h"
#include "catalogue/catalogue_tag.h"
#include "catalogue/link_update.h"
#include "runtime/loop.h"

namespace mivra::sim {

namespace {
constexpr std::size_t kTherapistCodeChars = 9;

// An address that names no device: empty, or nothing but zeros and separators.
bool namesNoDevice(const std::string& address) {
    return address.find_first_not_of("0:") == std::string::npos;
}
}

struct SimServer::Session {
    std::shared_ptr<FramedSocket> socket;
    link::FrameCipher cipher;
    std::string vector;        // the vector in force on this connection
    std::string address;       // registered device
    bool handshakePassed = false;
    std::string offered;       // version of the catalogue last offered
    std::string accepted;      // version the user accepted, installed at the closing "UPDATE NOK"
    int id = 0;

    Session(std::shared_ptr<FramedSocket> s, const SimServerOptions& o)
        : socket(std::move(s)), cipher(o.key, o.firstVector), vector(o.firstVector) {}
};

SimServer::SimServer(SimServerOptions options) : options_(std::move(options)) {}

SimServer::~SimServer() { close(); }

void SimServer::say(const std::string& line) const {
    if (output_) output_(line);
}

bool SimServer::listen(std::unique_ptr<FramedListener> listener, const std::string& host, int port) {
    close();
    listener_ = std::move(listener);
    listener_->incoming.add(this, [this](std::shared_ptr<FramedSocket> s) { onIncoming(std::move(s)); });
    if (!listener_->listen(host, port)) {
        say("cannot listen on " + host + ":" + std::to_string(port) + ": " + listener_->errorString());
        listener_.reset();
        return false;
    }
    say("listening on " + host + ":" + std::to_string(listener_->port()));
    return true;
}

void SimServer::close() {
    dropConnections();
    if (listener_) {
        listener_->incoming.remove(this);
        listener_->close();
        listener_.reset();
    }
}

int SimServer::port() const { return listener_ ? listener_->port() : 0; }

void SimServer::dropConnections() {
    auto sessions = std::move(sessions_);
    sessions_.clear();
    for (auto& s : sessions) {
        s->socket->closed.remove(this);
        s->socket->data.remove(this);
        s->socket->error.remove(this);
        s->socket->close();
    }
}

void SimServer::onIncoming(std::shared_ptr<FramedSocket> socket) {
    static int nextId = 1;
    auto session = std::make_unique<Session>(socket, options_);
    session->id = nextId++;
    Session* s = session.get();
    socket->setMaxFrameBytes(options_.maxFrameBytes);
    socket->data.add(this, [this, s](const std::string& frame) { onFrame(*s, frame); });
    socket->closed.add(this, [this, s] { onClosed(*s); });
    socket->error.add(this, [this, s](FramedSocket::ErrorKind, const std::string&) { onClosed(*s); });
    socket->oversized.add(this, [this](std::size_t n) { say("dropped an oversized frame of " + std::to_string(n) + " bytes"); });
    sessions_.push_back(std::move(session));
    say("connection " + std::to_string(s->id) + " opened");
}

void SimServer::onClosed(Session& s) {
    say("connection " + std::to_string(s.id) + " closed" + (s.address.empty() ? "" : " (device " + s.address + ")"));
    // Removed later: the socket is still dispatching the event that brought us here.
    Session* gone = &s;
    Loop::current().post([this, gone] {
        for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
            if (it->get() != gone) continue;
            (*it)->socket->closed.remove(this);
            (*it)->socket->data.remove(this);
            (*it)->socket->error.remove(this);
            (*it)->socket->oversized.remove(this);
            sessions_.erase(it);
            return;
        }
    });
}

void SimServer::reply(Session& s, link::Json record) {
    for (const char* member : {"daten", "zip"})
        if (!record.contains(member)) record[member] = "";
    const std::string cipher = s.cipher.encrypt(record.dump(-1, ' ', false, link::Json::error_handler_t::replace));
    if (cipher.empty() || !s.socket->write(cipher))
        say("could not send \"" + record.value("name", std::string()) + "\" on connection " + std::to_string(s.id));
}

void SimServer::sendRecord(const link::Json& record) {
    for (auto& s : sessions_) reply(*s, record);
}

void SimServer::sendRawFrame(const std::string& frame) {
    for (auto& s : sessions_) s->socket->write(frame);
}

void SimServer::sendNote(const std::string& text) {
    for (auto& s : sessions_) {
        if (s->address.empty()) continue;
        link::Json r = link::Json::object();
        r["name"] = "sendNote";
        r["outFile"] = text;
        reply(*s, r);
        say("note sent to " + s->address);
    }
}

void SimServer::sendAcceptUpdate() {
    for (auto& s : sessions_) {
        if (s->address.empty()) continue;
        link::Json r = link::Json::object();
        r["name"] = "acceptUpdate";
        reply(*s, r);
        say("acceptUpdate sent to " + s->address);
    }
}

bool SimServer::offerCatalogue() {
    const auto c = newestCatalogue();
    if (!c) return false;
    for (auto& s : sessions_)
        if (!s->address.empty()) offerTo(*s, *c);
    return true;
}

std::vector<std::string> SimServer::receivedNames() const {
    std::vector<std::string> names;
    for (const auto& r : received_) names.push_back(r.name);
    return names;
}

std::string SimServer::deviceVersion(const std::string& address) const {
    const auto it = versions_.find(address);
    return it == versions_.end() ? std::string() : it->second;
}

std::optional<SimServer::Catalogue> SimServer::newestCatalogue() const {
    if (options_.catalogueDir.empty()) return std::nullopt;
    const QDir dir(QString::fromStdString(options_.catalogueDir));
    std::optional<Catalogue> best;
    for (const QString& name : dir.entryList({"*.xml"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        const std::string text = bytes.toStdString();
        pugi::xml_document doc;
        if (!link::parseCatalogue(text, doc)) {
            say("catalogue " + name.toStdString() + " is no XML document; skipped");
            continue;
        }
        // Only a catalogue whose tag fits its own text is issued.
        const std::string tag = catalogue::tagIn(text);
        if (tag.empty() || tag != catalogue::digestOf(text)) {
            say("catalogue " + name.toStdString() + " has a wrong tag; refused");
            continue;
        }
        const std::string version = link::versionOf(doc);
        if (best && !link::receivedIsGreater(version, best->version)) continue;
        if (options_.emptyElements) link::setEmptyForm(doc, *options_.emptyElements);
        // The server is where catalogues are issued: it tags the form that travels.
        link::setTag(doc, link::FrameCipher::makeHash(link::coveredText(link::compactXml(doc))));
        best = Catalogue{version, link::compactXml(doc), name.toStdString()};
    }
    return best;
}

void SimServer::offerTo(Session& s, const Catalogue& c) {
    std::string text = c.compactText;
    if (tamperTag) {
        pugi::xml_document doc;
        link::parseCatalogue(text, doc);
        link::setTag(doc, "AAAAAAAAAAAAAAAAAAAAAA==");
        text = link::compactXml(doc);
    }
    link::Json r = link::Json::object();
    r["name"] = "outXml";
    r["daten"] = "";
    r["zip"] = link::komprimiere(text);
    if (!options_.mask.empty()) r["masc"] = options_.mask;
    s.offered = c.version;
    reply(s, r);
    say("catalogue " + c.version + " (" + c.file + ") offered to " + s.address);
}

void SimServer::storeCompliance(const Session& s, const std::string& record) {
    compliance_.push_back(record);
    say("compliance record from " + s.address + ": " + record);
    if (options_.complianceFile.empty()) return;
    link::Json line = link::Json::object();
    line["received"] = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(Loop::current().now()), Qt::UTC)
                           .toString(Qt::ISODateWithMs)
                           .toStdString();
    line["address"] = s.address;
    line["record"] = record;
    const std::string text = line.dump(-1, ' ', false, link::Json::error_handler_t::replace) + "\n";
    std::FILE* f = std::fopen(options_.complianceFile.c_str(), "ab");
    if (!f) {
        say("cannot open the compliance file " + options_.complianceFile);
        return;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
                    ::fsync(fileno(f)) == 0;
    std::fclose(f);
    if (!ok) say("cannot write the compliance file " + options_.complianceFile);
}

void SimServer::onFrame(Session& s, const std::string& frame) {
    const auto plain = s.cipher.decrypt(frame);
    if (!plain) {
        say("connection " + std::to_string(s.id) + ": frame cannot be decrypted; dropped");
        return;
    }
    link::RecordError err = link::RecordError::None;
    const auto record = link::parseRecord(*plain, &err);
    if (!record) {
        say("connection " + std::to_string(s.id) + ": frame dropped: " + link::recordErrorText(err));
        return;
    }
    const std::string name = (*record)["name"].get<std::string>();
    std::string daten = link::textMember(*record, "daten");
    const std::string zip = link::textMember(*record, "zip");
    if (!zip.empty()) {
        link::Expansion e = link::dekomprimiere(zip, options_.maxExpandedBytes);
        if (e.status != link::Expansion::Status::Ok) {
            say("connection " + std::to_string(s.id) + ": \"" + name + "\" data cannot be expanded; dropped");
            return;
        }
        daten = std::move(e.text);
    }
    received_.push_back(Received{s.address, name, daten, Loop::current().elapsed()});

    auto answer = [&](const char* n) {
        link::Json r = link::Json::object();
        r["name"] = n;
        return r;
    };

    if (name == "rnd") {
        // The device's presence: its random text comes back under the vector derived from it.
        s.vector = link::FrameCipher::makeHash(daten).substr(0, link::kVectorChars);
        s.cipher.setVector(s.vector);
        s.handshakePassed = !failHandshake;
        link::Json r = answer("rnd");
        r["daten"] = failHandshake ? daten + "x" : daten;
        reply(s, r);
    } else if (name == "address") {
        if (!s.handshakePassed) {
            say("registration of " + daten + " without a handshake; ignored");
            return;
        }
        if (namesNoDevice(daten)) {
            say("registration of no device address (\"" + daten + "\") on connection " + std::to_string(s.id) +
                "; ignored");
            return;
        }
        s.address = daten;
        const auto newest = newestCatalogue();
        const std::string known = deviceVersion(daten);
        const bool update = newest && (known.empty() || link::receivedIsGreater(newest->version, known));
        link::Json r = answer("address");
        r["daten"] = daten;
        r["zip"] = "";
        if (!options_.configType.empty()) r["configType"] = options_.configType;
        r["update"] = update;
        if (!options_.outprogsxmltype.empty()) r["outprogsxmltype"] = options_.outprogsxmltype;
        reply(s, r);
        say("device " + daten + " registered" + (known.empty() ? "" : ", catalogue " + known) +
            (update ? ", update announced" : ""));
    } else if (name == "appInfoAS") {
        link::Json r = answer("appInfoAS");
        r["message"] = "Mivra simulated server";
        reply(s, r);
    } else if (name == "compliance") {
        if (!s.handshakePassed || s.address.empty()) {
            say("compliance record on connection " + std::to_string(s.id) + " without a registration; refused");
            return;
        }
        storeCompliance(s, daten);
    } else if (name == "key") {
        const std::string expected = AESEncryption::makeHashAS(s.vector).substr(0, kTherapistCodeChars);
        const bool ok = s.handshakePassed && !s.address.empty() && daten == expected;
        link::Json r = answer("sendNoteKey");
        r["outFile"] = ok ? options_.keyAcceptedText : options_.keyRefusedText;
        reply(s, r);
        say(std::string("therapist access ") + (ok ? "granted" : "refused") + " for " + s.address);
    } else if (name == "sendNote") {
        say("note shown on " + s.address + ": " + daten);
    } else if (name == "log" || name == "trace") {
        say(name + " from " + s.address + ": " + daten);
    } else if (name == "outxmlversion") {
        link::Json r = answer("outxmlversion");
        r["xmlSchemaVersion"] = options_.schemaVersion;
        reply(s, r);
    } else if (name == "devXml") {
        pugi::xml_document doc;
        if (!link::parseCatalogue(daten, doc)) {
            say("catalogue uploaded by " + s.address + " is no XML document");
            return;
        }
        const std::string version = link::versionOf(doc);
        versions_[s.address] = version;
        say("device " + s.address + " has catalogue " + version);
        const auto newest = newestCatalogue();
        if (newest && link::receivedIsGreater(newest->version, version)) offerTo(s, *newest);
    } else if (name == "aktiviereUpdate") {
        if (ignoreUpdateRequests) return;
        const auto newest = newestCatalogue();
        if (newest)
            offerTo(s, *newest);
        else
            say("update asked by " + s.address + ", but no catalogue to offer");
    } else if (name == "UPDATE OK") {
        s.accepted = s.offered;
        say("update " + s.offered + " accepted on " + s.address);
    } else if (name == "UPDATE NOK") {
        if (!s.accepted.empty()) {
            versions_[s.address] = s.accepted;
            say("device " + s.address + " installed catalogue " + s.accepted);
            s.accepted.clear();
        } else {
            say("update " + s.offered + " not taken by " + s.address);
        }
    } else if (name == "UPDATE CANCEL") {
        s.accepted.clear();
        say("update cancelled on " + s.address);
    } else {
        say("unknown message \"" + name + "\" ignored");
    }
}

}  // namespace mivra::sim
