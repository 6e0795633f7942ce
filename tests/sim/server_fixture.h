/*
 * Gives each test a fresh simulated server, an installed catalogue and the means to make a link to
 * them. The constructor resets the shared singletons and starts the server; makeLink then builds
 * the link with callbacks that record its signals, catalogue writes and button table drops in the
 * fixture's fields, and with FakeAlert as its dialog. Connections and frames move only when the
 * virtual clock does, so a test calls runDue or advance between an action and its check.
 * connectAndRegister takes the link through handshake and registration, the starting point of most
 * link tests.
 */
#pragma once
// The app's server link against the simulated server, in-process over the loopback
// network, on the virtual clock.

#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/kvt_socket.h"
#include "catalogue/link_update.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "native/crypto.h"
#include "runtime/storage.h"
#include "sim/sim_server.h"
#include "support/fixtures.h"

namespace mivra::test {

// A name known only to the loopback network; the server listens under it and the link connects to
// it, so both must use this constant.
inline const std::string kServerHost = "kvt.test";
inline const std::string kDeviceA = "0A:1B:2C:3D:4E:5F";
// Sent with the registration as "rnd"; the device vector is cut from its hash.
inline const std::string kRandomA = "4711081512";

// A catalogue in compact form with a correct tag; `extra` goes into the covered part.
inline std::string makeCatalogue(const std::string& version, const std::string& mask = "1",
                                 const std::string& extra = "") {
    // Everything after the hash element, down to the closing tag. The last letter of the word is
    // written \x65 because a plain e after \x9F would be read as one more hex digit.
    const std::string covered =
        "<programm name=\"SCHMERZ\"><Dauer>20</Dauer><Label>Schmerz</Label></programm>"
        "<knotenSprache art=\"GuiText\"><KEY>update1</KEY><GE>Gr\xC3\xBC\xC3\x9F\x65</GE></knotenSprache>" +
        extra + "</programme>";
    // The tag is made over exactly the bytes appended below; a change to covered after this line
    // would make it wrong. mask and version stand before the hash and are not part of it.
    const std::string tag = link::FrameCipher::makeHash(covered);
    return "<programme><mask>" + mask + "</mask><version><nr>" + version +
           "</nr><art>Mivra_Test</art></version><hash><tag>" + tag + "</tag></hash>" + covered;
}

// The alert dialog as the link sees it: what was shown last, and a way to answer.
class FakeAlert : public LinkAlert {
public:
    void setSignalReceiver(const std::string& name) override { receiver = name; }
    void setAlertNotificatonString(const std::string& o, const std::string& c, const std::string& n) override {
        ok = o;
        cancel = c;
        no = n;
    }
    // The order is OK, cancel, no: {true, false, false} is a dialog with the OK button alone.
    void configAlertButtons(bool o, bool c, bool n) override { buttons = {o, c, n}; }
    void setPlainText(const std::string& t) override { text = t; }
    // Only counts. Nothing waits for the user; a test gives the answer itself through answer.
    void show() override { ++shown; }
    // The link listens here, and answer dispatches on the same signal under the receiver name the
    // link has set. Without that name the answer would go to the wrong channel.
    ChannelSignal& answers() override { return signal; }
    // The user taps a button with this answer word.
    void answer(const std::string& word) { signal.dispatch(receiver, signalRecord("ALERTSYM", Value(word))); }

    std::string receiver, ok, cancel, no, text;
    std::vector<bool> buttons;
    int shown = 0;
    ChannelSignal signal;
};

class LinkServerTest : public VirtualClockTest {
protected:
    LinkServerTest() {
        // The singletons outlive a test, so status, stored records and trace sinks of the one
        // before are dropped before anything here uses them.
        Crypto::forgetContext();
        Stati::resetInstance();
        MySharedObject::resetInstance();
        UserTrace::resetInstance();
        StoredObject::forgetAll();
        UserTrace::getInstance().setConsole(true);
        UserTrace::getInstance().setConsoleSink([this](const std::string& l) { traceLines.push_back(l); });
        catalogueDir = storageDir() + "/offered";
        // The folder has to exist for offer, which opens files in it but does not create it.
        QDir().mkpath(QString::fromStdString(catalogueDir));
        sim::SimServerOptions o;
        o.catalogueDir = catalogueDir;
        o.complianceFile = storageDir() + "/compliance.jsonl";
        server = std::make_unique<sim::SimServer>(o);
        server->setOutput([this](const std::string& l) { serverLines.push_back(l); });
        EXPECT_TRUE(server->listen(net.makeListener(), kServerHost, 3000));
        // The same catalogue is kept as text and as parsed document, because a registration takes
        // both.
        installed = makeCatalogue("1.3.0.2");
        link::parseCatalogue(installed, installedDoc);
    }
    ~LinkServerTest() override {
        // The link goes first: its destructor hands queued compliance records to MySharedObject,
        // which must still be there and is reset only afterwards.
        link.reset();
        server.reset();
        MySharedObject::resetInstance();
        Stati::resetInstance();
        UserTrace::resetInstance();
        Crypto::forgetContext();
    }

    void makeLink(LinkSettings settings = LinkSettings{}) {
        LinkStore store;
        store.dispatch = [this](const std::string& channel, const std::string& key, const std::string& value) {
            seen.push_back(channel + "|" + key + "|" + value);
        };
        // Records the text and answers with writeSucceeds, so a test can make the storing of a
        // catalogue fail.
        store.writeCatalogue = [this](const std::string& text) {
            written.push_back(text);
            return writeSucceeds;
        };
        store.dropButtonTable = [this] { ++buttonTableDrops; };
        // The link is not connected yet when this returns; runDue or advance completes the
        // connection.
        link = std::make_unique<KvtSocket>(store, kServerHost, settings, net.makeSocket());
        link->setAlertDialog(&alert);
    }

    // Makes the link, lets it connect, registers device A and lets the conversation settle.
    void connectAndRegister() {
        makeLink();
        runDue();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks still run.
        ASSERT_TRUE(link->isConnected());
        ASSERT_TRUE(link->sentAdress(kDeviceA, installedDoc, installed, kRandomA));
        // Frames leave 500 ms apart, "rnd" at 500, "address" at 1000 and "appInfoAS" at 1500, so
        // 3000 ms cover the whole exchange.
        advance(3000);
    }

    // Puts a catalogue into the server's folder.
    void offer(const std::string& fileName, const std::string& text) {
        QFile f(QString::fromStdString(catalogueDir + "/" + fileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }

    bool sawSignal(const std::string& s) const { return std::count(seen.begin(), seen.end(), s) > 0; }
    // Counts since the start of the server or the last clearReceived, over all connections, so a
    // repeated registration adds to the first.
    std::size_t countReceived(const std::string& name) const {
        const auto names = server->receivedNames();
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }
    std::string socketStatus() const { return Stati::getInstance().socketStatus(); }

    // Declared before server and link, so it is destroyed after both of them.
    LoopbackNetwork net;
    std::unique_ptr<sim::SimServer> server;
    std::unique_ptr<KvtSocket> link;
    // Declared after link and so destroyed before it; the destructor body therefore resets the
    // link while the dialog still exists.
    FakeAlert alert;
    std::string catalogueDir;
    std::string installed;
    pugi::xml_document installedDoc;
    std::vector<std::string> seen;
    std::vector<std::string> written;
    bool writeSucceeds = true;
    int buttonTableDrops = 0;
    std::vector<std::string> traceLines;
    std::vector<std::string> serverLines;
};

}  // namespace mivra::test
