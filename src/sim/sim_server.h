#pragma once
// The simulated maker's server: the far end of the server link.
//
// It speaks the link as the app does: zero-terminated frames of AES cipher text (the first
// vector at every new connection, then each device's vector), JSON records {name, daten,
// zip} with raw DEFLATE in `zip`. It answers the handshake by echoing the device's random
// text under the device vector, registers devices (never an empty or all-zero address),
// keeps each device's catalogue version (learnt from the catalogue the app uploads, and from
// each accepted update), offers the newest catalogue of its folder whose tag fits its text
// when that is newer, stores every compliance record of a registered connection as one
// JSON line of its compliance file (flushed and synced per record, so a crash of the server
// loses none), answers the therapist code, and sends notes. What it sees and does goes to
// its output sink, one line each, never the key or a vector.
//
// It runs on the current loop over any FramedListener: loopback in tests, TCP in the
// mivra-server program.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/link_frame.h"
#include "catalogue/link_settings.h"
#include "catalogue/link_update.h"
#include "runtime/socket.h"

namespace mivra::sim {

struct SimServerOptions {
    std::string key = LinkSettings::kDefaultKey;
    std::string firstVector = LinkSettings::kDefaultVector;
    // Folder of catalogues to offer (every *.xml; the highest version/nr wins); "" for none.
    std::string catalogueDir;
    // One JSON line per received compliance record; "" keeps them in memory only.
    std::string complianceFile;
    // Sent with the registration answer when not empty.
    std::string configType;
    std::string outprogsxmltype;
    // The button mask sent with an offered catalogue (`masc`); "" sends none.
    std::string mask;
    // How an offered catalogue writes its elements without content; none: as its file does.
    std::optional<link::EmptyForm> emptyElements;
    // The catalogue schema the server serves ("outxmlversion").
    int schemaVersion = 1;
    // Text keys named in "sendNoteKey" for an accepted and a refused therapist code; the app
    // shows their texts from its catalogue, so the shipped one has both.
    std::string keyAcceptedText = "TherapeutKeyOK";
    std::string keyRefusedText = "TherapeutKeyNOK";
    std::size_t maxFrameBytes = LinkSettings::kDefaultMaxFrameBytes;
    std::size_t maxExpandedBytes = LinkSettings::kDefaultMaxExpandedBytes;
};

class SimServer {
public:
    // One message the server received, in order of arrival.
    struct Received {
        std::string address;  // of the connection's registered device ("" before)
        std::string name;
        std::string daten;    // `zip` expanded into it for a compressed message
        double at = 0;        // loop time of arrival, ms since the loop was made
    };

    explicit SimServer(SimServerOptions options);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Listens with this listener; false (reason on the output) when the address is taken.
    bool listen(std::unique_ptr<FramedListener> listener, const std::string& host, int port);
    void close();
    int port() const;

    // Lines of what the server sees and does.
    void setOutput(std::function<void(const std::string&)> sink) { output_ = std::move(sink); }

    // --- operator's actions, to every connection with a registered device
    void sendNote(const std::string& text);
    void sendAcceptUpdate();
    // Offers the newest catalogue of the folder now; false when the folder has none.
    bool offerCatalogue();
    // A record of the server's own making, encrypted under each connection's vector.
    void sendRecord(const link::Json& record);
    // A frame written as it is (garbage, oversized) to every connection.
    void sendRawFrame(const std::string& frame);
    // Closes every connection (the app sees a close).
    void dropConnections();

    // --- faults, for tests
    // Answers the handshake with a text of another digest.
    bool failHandshake = false;
    // Offers catalogues with a wrong integrity tag.
    bool tamperTag = false;
    // Ignores "aktiviereUpdate" (the app's update watchdog runs out).
    bool ignoreUpdateRequests = false;

    // --- state
    const std::vector<Received>& received() const { return received_; }
    std::vector<std::string> receivedNames() const;
    void clearReceived() { received_.clear(); }
    // The catalogue version known for a device ("" when unknown).
    std::string deviceVersion(const std::string& address) const;
    void setDeviceVersion(const std::string& address, const std::string& version) { versions_[address] = version; }
    const std::vector<std::string>& complianceRecords() const { return compliance_; }
    std::size_t connectionCount() const { return sessions_.size(); }
    SimServerOptions& options() { return options_; }

    // The newest catalogue of the folder whose tag fits its text as stored, compact, its tag
    // made over its compact form; nothing when the folder holds no such catalogue.
    struct Catalogue {
        std::string version;
        std::string compactText;
        std::string file;
    };
    std::optional<Catalogue> newestCatalogue() const;

private:
    struct Session;

    void onIncoming(std::shared_ptr<FramedSocket> socket);
    void onFrame(Session& s, const std::string& frame);
    void onClosed(Session& s);
    void reply(Session& s, link::Json record);
    void offerTo(Session& s, const Catalogue& c);
    void storeCompliance(const Session& s, const std::string& record);
    void say(const std::string& line) const;

    SimServerOptions options_;
    std::unique_ptr<FramedListener> listener_;
    std::vector<std::unique_ptr<Session>> sessions_;
    std::map<std::string, std::string> versions_;
    std::vector<std::string> compliance_;
    std::vector<Received> received_;
    std::function<void(const std::string&)> output_;
};

}  // namespace mivra::sim
