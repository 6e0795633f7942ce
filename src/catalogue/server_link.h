#pragma once
// The catalogue store's view of the server link.
//
// The catalogue store (Programme) makes the link in its init, through the factory set
// below, and reaches it only through this interface; the real link (the encrypted socket
// to the maker's server) and the stand-ins of tests implement it. The link in turn talks
// back through the store's public API: it dispatches on Programme::signal, reads
// Programme::progsXML, writes an accepted update with Programme::startWriteXML_strFile and
// drops the cached button table with Programme::buttonObjektNull.
//
// Every call runs on the app's one loop; none of them blocks.

#include <functional>
#include <memory>
#include <string>

namespace pugi {
class xml_document;
}

namespace mivra {

class Programme;
class ErrorStrings;
class alert_sym;
// The app's alert dialog (core/alert_sym.h).
using AlertSym = alert_sym;

class ServerLink {
public:
    virtual ~ServerLink() = default;

    // --- used by the catalogue store ---

    // The digest of the link's cipher wrapper in force: MD5 of the text's UTF-8 bytes,
    // standard Base64 with padding (24 characters). The catalogue's integrity tag is
    // compared with it.
    virtual std::string makeHash(const std::string& text) = 0;

    // Keeps the app's text table for the link's own alerts. The caller keeps the table
    // alive while the link holds it, and hands nullptr before it goes.
    virtual void setErrorStrings(ErrorStrings* texts) = 0;
    // Makes the link the receiver of this alert dialog: it hears every answer, keeps the
    // three update answers and passes the others on to the controller. The controller owns
    // the dialog; nullptr tells the link that it goes (one held by a shared pointer is also
    // seen going without that).
    virtual void setAlert_mc(AlertSym* alert) = 0;

    // Starts a device's registration with the server: keeps the address, the loaded
    // catalogue (the link takes its own copy of the document) and its exact text, switches
    // to the device vector derived from the random text and queues "rnd".
    // False for no address ("" or "00:00:00:00:00:00"), else whether the link was connected.
    virtual bool sentAdress(const std::string& address, const pugi::xml_document& catalogue,
                            const std::string& catalogueText, const std::string& randomText) = 0;
    // Queues one compliance record as "compliance"; false (nothing queued) when not connected.
    virtual bool sendComplianceData(const std::string& record) = 0;
    // The therapist-access code of the registered device: nine lower-case hex digits.
    virtual std::string getRandom() = 0;
    // Sends the nine-character therapist code as "key"; false when not connected.
    virtual bool sendKeyData(const std::string& code) = 0;

    // The link's UPDATE flag: set when the user accepted a catalogue update, cleared by the
    // store once it has written that catalogue as the per-device copy.
    virtual bool updateAccepted() const = 0;
    virtual void setUpdateAccepted(bool accepted) = 0;

    // --- used by the controller through Programme::mySocket() ---

    // Asks the server for an update and starts the update watchdog; false when not connected.
    virtual bool aktiviereUpdate() = 0;
    // Asks the server for its catalogue schema version; fromSettings routes a supported
    // answer back to the settings path ("config_sym" {"CONFIG", "UPDATE"}).
    virtual void getOutXmlVersion(bool fromSettings) = 0;
    // True when the server's catalogue schema is supported; sets correctxmlversion of Stati.
    virtual bool checkOutXmlSchemaVersion() = 0;
    // First-installation flag: the device's catalogue is uploaded after the schema answer.
    virtual bool neuInstallation() const = 0;
    virtual void setNeuInstallation(bool first) = 0;
    // Cancels a pending delayed catalogue upload of a first installation.
    virtual void stop_callstringifyAndSent() = 0;
};

// Makes the server link for the catalogue store and the server host; the link starts
// connecting at once. The app sets the real link's factory before Programme::init; tests
// set stand-ins. Without a factory, init makes no link (the store then works offline).
using ServerLinkFactory = std::function<std::unique_ptr<ServerLink>(Programme& store, const std::string& host)>;

void setServerLinkFactory(ServerLinkFactory factory);
const ServerLinkFactory& serverLinkFactory();

}  // namespace mivra
