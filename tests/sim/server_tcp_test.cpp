// The server link and the simulated server over real TCP on loopback, on the Qt loop.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "catalogue/kvt_socket.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "native/crypto.h"
#include "runtime/storage.h"
#include "sim/sim_server.h"

namespace mivra {
namespace {

// Runs the Qt loop until the condition holds or a generous deadline passes (a safety net
// for a broken build, not a measured time).
bool runUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

TEST(LinkOverTcp, RegistersAndDeliversAComplianceRecord) {
    QtLoop loop;
    LoopScope scope(loop);
    QTemporaryDir storage;
    const std::string previousStorage = Paths::storageDir();
    Paths::setStorageDir(storage.path().toStdString());
    Crypto::forgetContext();
    Stati::resetInstance();
    MySharedObject::resetInstance();
    StoredObject::forgetAll();

    sim::SimServerOptions options;
    options.complianceFile = storage.path().toStdString() + "/compliance.jsonl";
    sim::SimServer server(options);
    ASSERT_TRUE(server.listen(std::make_unique<TcpFramedListener>(), "127.0.0.1", 0));
    ASSERT_GT(server.port(), 0);

    LinkSettings settings;
    settings.port = server.port();
    std::vector<std::string> seen;
    LinkStore store;
    store.dispatch = [&seen](const std::string&, const std::string&, const std::string& value) { seen.push_back(value); };
    {
        KvtSocket link(store, "127.0.0.1", settings, std::make_unique<TcpFramedSocket>());
        ASSERT_TRUE(runUntil([&] { return link.isConnected(); }));
        pugi::xml_document doc;
        ASSERT_TRUE(link.sentAdress("0A:1B:2C:3D:4E:5F", doc, "", "31415926"));
        ASSERT_TRUE(runUntil([] { return Stati::getInstance().socketStatus() == Stati::SENDADRESSOK; }));
        EXPECT_NE(std::find(seen.begin(), seen.end(), "RND_OK"), seen.end());
        EXPECT_TRUE(link.sendComplianceData("1/2/3/4/5/SCHMERZ/MIV/AS"));
        ASSERT_TRUE(runUntil([&] { return !server.complianceRecords().empty(); }));
        EXPECT_EQ(server.complianceRecords().front(), "1/2/3/4/5/SCHMERZ/MIV/AS");
    }
    server.close();
    MySharedObject::resetInstance();
    Stati::resetInstance();
    Crypto::forgetContext();
    Paths::setStorageDir(previousStorage);
}

}  // namespace
}  // namespace mivra
