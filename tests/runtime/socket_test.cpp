/*
 * Checks the zero-terminated framing of a byte stream and the sockets built on it, from the bare
 * splitter through an in-memory network to real TCP. Recorders turn socket signals into short
 * strings, so a test compares a whole event history at once. On the in-memory network nothing is
 * delivered until runDue() runs the queued work, which lets tests check the state between a call
 * and its effect. The TCP tests need a running Qt event loop instead and wait, with a time bound,
 * for a condition to become true.
 */
#include "runtime/socket.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace mivra {
namespace {

// ---------------------------------------------------------------- splitter

struct SplitCase {
    const char* name;
    // Fed one after another to the same splitter, so a frame may begin in one chunk and end in
    // another.
    std::vector<std::string> chunks;
    // Largest accepted frame in bytes, not counting the zero that ends it: with 4, "abcd" passes
    // and "abcde" is reported as "#5".
    std::size_t cap;
    std::vector<std::string> expected;  // "#N" marks an oversized frame of N bytes
};

// Flattens the pieces of all chunks into one list. A tail without its closing zero does not show
// up in the result.
std::vector<std::string> split(const SplitCase& c) {
    FrameSplitter s(c.cap);
    std::vector<std::string> out;
    for (const auto& chunk : c.chunks)
        for (auto& p : s.feed(chunk)) out.push_back(p.oversized ? "#" + std::to_string(p.size) : p.frame);
    return out;
}

TEST(FrameSplitter, SplitsTheStreamAtZeroBytes) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes, since a plain literal would end at the first one. In
    // "frame across chunks", "d" completes "abcd" while "e" waits for the "f" of the next chunk.
    const std::vector<SplitCase> cases = {
        {"one frame", {"abc\0"s}, 100, {"abc"}},
        {"two in one chunk", {"ab\0cd\0"s}, 100, {"ab", "cd"}},
        {"frame across chunks", {"ab", "c", "d\0e"s, "f\0"s}, 100, {"abcd", "ef"}},
        {"unterminated tail is kept back", {"ab\0cd"s}, 100, {"ab"}},
        {"empty frame", {"\0x\0"s}, 100, {"", "x"}},
        {"exactly the cap", {"abcd\0"s}, 4, {"abcd"}},
        {"over the cap, next frame kept", {"abcde\0ok\0"s}, 4, {"#5", "ok"}},
        {"over the cap across chunks", {"ab", "cdef", "gh\0ok\0"s}, 4, {"#8", "ok"}},
    };
    for (const auto& c : cases) EXPECT_EQ(split(c), c.expected) << c.name;
}

TEST(FrameSplitter, SkippedBytesAreNotKept) {
    FrameSplitter s(4);
    s.feed(std::string(1000, 'x'));
    // Counts the bytes received since the last zero, including those skipped for exceeding the cap
    // of 4, so the oversized piece can report its full size of 1000.
    EXPECT_EQ(s.pendingBytes(), 1000u);
    // The length is given because a string made from "\0" alone would be empty.
    auto pieces = s.feed(std::string("\0", 1));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(pieces[0].oversized);
    EXPECT_EQ(pieces[0].size, 1000u);
}

// ---------------------------------------------------------------- loopback

// One recorded event of a socket: "connected", "closed", "error:io", "data:<frame>", "big:<n>".
struct Recorder {
    std::vector<std::string> events;
    // The listeners hold a pointer to this recorder, so it must stay in place as long as the
    // socket can raise events.
    void attach(FramedSocket& s) {
        s.connected.add([this] { events.push_back("connected"); });
        s.closed.add([this] { events.push_back("closed"); });
        s.error.add([this](FramedSocket::ErrorKind k, const std::string&) {
            events.push_back(k == FramedSocket::ErrorKind::Io ? "error:io" : "error:security");
        });
        s.data.add([this](const std::string& f) { events.push_back("data:" + f); });
        s.oversized.add([this](std::size_t n) { events.push_back("big:" + std::to_string(n)); });
    }
};

class LoopbackSocketTest : public test::VirtualClockTest {
protected:
    // Listens on port 3000 and prepares a client without connecting it, so each test picks the
    // moment and the port. The listen call is checked with EXPECT because the ASSERT macros return
    // from the function, which a constructor does not allow.
    LoopbackSocketTest() {
        listener = net.makeListener();
        EXPECT_TRUE(listener->listen("127.0.0.1", 3000));
        listener->incoming.add([this](std::shared_ptr<FramedSocket> s) {
            // Keeps the accepted end alive for the test and attaches its recorder at once, before
            // data can arrive. It stays null until a connection is accepted.
            server = s;
            serverEvents.attach(*s);
        });
        client = net.makeSocket();
        clientEvents.attach(*client);
    }

    // Declared first and therefore destroyed last, after the listener and the sockets made from
    // it.
    LoopbackNetwork net;
    std::unique_ptr<FramedListener> listener;
    std::unique_ptr<FramedSocket> client;
    std::shared_ptr<FramedSocket> server;
    Recorder clientEvents, serverEvents;
};

TEST_F(LoopbackSocketTest, ConnectsAndCarriesFramesBothWaysThroughTheLoop) {
    client->connect("127.0.0.1", 3000);
    EXPECT_TRUE(clientEvents.events.empty()) << "no event inside the call";
    EXPECT_FALSE(client->isConnected());
    runDue();
    ASSERT_TRUE(server);
    EXPECT_EQ(clientEvents.events, (std::vector<std::string>{"connected"}));
    EXPECT_TRUE(client->isConnected());

    EXPECT_TRUE(client->write("one"));
    EXPECT_TRUE(client->write("two"));
    EXPECT_TRUE(serverEvents.events.empty()) << "data arrives later, not inside write";
    runDue();
    EXPECT_EQ(serverEvents.events, (std::vector<std::string>{"data:one", "data:two"}));

    EXPECT_TRUE(server->write("back"));
    runDue();
    EXPECT_EQ(clientEvents.events.back(), "data:back");
}

TEST_F(LoopbackSocketTest, CloseReachesThePeerAfterItsDataButNotTheCloser) {
    client->connect("127.0.0.1", 3000);
    runDue();
    // Data and close are queued in the same turn. The peer has to receive the frame first and then
    // the close, while the closing side gets no event for its own call.
    client->write("last");
    client->close();
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->write("after close"));
    runDue();
    EXPECT_EQ(serverEvents.events, (std::vector<std::string>{"data:last", "closed"}));
    EXPECT_EQ(clientEvents.events, (std::vector<std::string>{"connected"}));
    EXPECT_FALSE(server->isConnected());
}

TEST_F(LoopbackSocketTest, ConnectingToNothingOrARefusingNetworkIsAnIoError) {
    client->connect("127.0.0.1", 3001);
    runDue();
    EXPECT_EQ(clientEvents.events, (std::vector<std::string>{"error:io"}));
    // Port 3000 does have a listener, so this failure comes from the network setting alone. The
    // same socket is used for all three attempts: an error leaves it able to connect again.
    net.setRefuseConnections(true);
    client->connect("127.0.0.1", 3000);
    runDue();
    EXPECT_EQ(clientEvents.events, (std::vector<std::string>{"error:io", "error:io"}));
    // Neither failed attempt reached the listener.
    EXPECT_FALSE(server);
    net.setRefuseConnections(false);
    client->connect("127.0.0.1", 3000);
    runDue();
    EXPECT_EQ(clientEvents.events.back(), "connected");
}

TEST_F(LoopbackSocketTest, BrokenConnectionGivesAnErrorHereAndACloseThere) {
    client->connect("127.0.0.1", 3000);
    runDue();
    // Breaking a connection exists only on the in-memory socket, hence the cast. The end that
    // breaks reports the error without a close after it, and the peer sees an ordinary close.
    static_cast<LoopbackSocket&>(*client).breakWithError(FramedSocket::ErrorKind::Io, "cable pulled");
    runDue();
    EXPECT_EQ(clientEvents.events, (std::vector<std::string>{"connected", "error:io"}));
    EXPECT_EQ(serverEvents.events, (std::vector<std::string>{"closed"}));
}

TEST_F(LoopbackSocketTest, RawBytesAreSplitAndOversizedFramesDropped) {
    // The limit applies to what this end receives. The 7 bytes of "partial" fit into 8, the 20 of
    // the next frame do not.
    client->setMaxFrameBytes(8);
    client->connect("127.0.0.1", 3000);
    runDue();
    auto& raw = static_cast<LoopbackSocket&>(*server);
    raw.writeBytes("par");
    // The lengths are spelled out to keep the zero bytes. After "par", this one write finishes the
    // first frame, carries a whole oversized one and ends with "ok", which must survive the frame
    // dropped before it.
    raw.writeBytes(std::string("tial\0", 5) + std::string(20, 'x') + std::string("\0ok\0", 4));
    runDue();
    EXPECT_EQ(clientEvents.events, (std::vector<std::string>{"connected", "data:partial", "big:20", "data:ok"}));
    // The zero would end the frame early, and the peer would read "a" and "b" as two frames.
    EXPECT_FALSE(client->write(std::string("a\0b", 3))) << "a frame holding a zero byte is refused";
}

TEST_F(LoopbackSocketTest, ADestroyedEndClosesThePeerAndGetsNothingMore) {
    client->connect("127.0.0.1", 3000);
    runDue();
    // Still queued when the client is destroyed, so its delivery has to cope with a receiver that
    // is gone.
    server->write("never heard");
    client.reset();
    runDue();
    EXPECT_EQ(serverEvents.events, (std::vector<std::string>{"closed"}));
}

TEST_F(LoopbackSocketTest, ListenerPortZeroPicksAFreePortAndTakenPortsAreRefused) {
    auto other = net.makeListener();
    EXPECT_FALSE(other->listen("127.0.0.1", 3000));
    EXPECT_FALSE(other->errorString().empty());
    // A listener whose first attempt failed can try again.
    ASSERT_TRUE(other->listen("127.0.0.1", 0));
    EXPECT_NE(other->port(), 0);
    EXPECT_NE(other->port(), 3000);
}

// ---------------------------------------------------------------- TCP

// Runs the Qt event loop until done() or the bound passes; true when done.
template <typename Done>
bool waitFor(Done done, int boundMs = 5000) {
    // A nested event loop that either timer can end: the single-shot one at the bound, the polling
    // one as soon as done() holds. done() is called many times and should have no side effects.
    QEventLoop events;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &events, &QEventLoop::quit);
    bound.start(boundMs);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &events, [&] {
        if (done()) events.quit();
    });
    poll.start(1);
    // Starts the loop only if there is something to wait for.
    if (!done()) events.exec();
    // Asked again because the loop may have ended at the bound.
    return done();
}

TEST(TcpFramedSocket, CarriesFramesOverLoopbackAndReportsTheClose) {
    QtLoop qtLoop;
    LoopScope scope(qtLoop);
    TcpFramedListener listener;
    ASSERT_TRUE(listener.listen("127.0.0.1", 0)) << listener.errorString();
    ASSERT_NE(listener.port(), 0);

    std::shared_ptr<FramedSocket> server;
    Recorder serverEvents;
    listener.incoming.add([&](std::shared_ptr<FramedSocket> s) {
        server = s;
        serverEvents.attach(*s);
        // Echoes each frame, so the client's log proves both directions.
        s->data.add([s](const std::string& f) { s->write("echo " + f); });
    });

    TcpFramedSocket client;
    Recorder clientEvents;
    clientEvents.attach(client);
    client.connect("127.0.0.1", listener.port());
    // Waits for any event, so a failed connection shows up at once as a wrong first entry and not
    // as a timeout.
    ASSERT_TRUE(waitFor([&] { return !clientEvents.events.empty(); }));
    ASSERT_EQ(clientEvents.events[0], "connected");

    // A frame larger than one TCP segment, and a second one right behind it.
    const std::string big(100000, 'b');
    EXPECT_TRUE(client.write(big));
    EXPECT_TRUE(client.write("small"));
    // Three events: the connection and the two echoes, which must come back whole and in order.
    ASSERT_TRUE(waitFor([&] { return clientEvents.events.size() >= 3; }));
    EXPECT_EQ(clientEvents.events[1], "data:echo " + big);
    EXPECT_EQ(clientEvents.events[2], "data:echo small");

    server->close();
    ASSERT_TRUE(waitFor([&] { return clientEvents.events.size() >= 4; }));
    EXPECT_EQ(clientEvents.events[3], "closed");
    EXPECT_FALSE(client.isConnected());
}

TEST(TcpFramedSocket, ConnectionRefusedIsAnIoError) {
    QtLoop qtLoop;
    LoopScope scope(qtLoop);
    int freePort = 0;
    {
        // Asks the system for a free port. The inner block destroys the listener and so releases
        // the port before the client tries it.
        TcpFramedListener probe;  // a port that was free a moment ago and is closed now
        ASSERT_TRUE(probe.listen("127.0.0.1", 0));
        freePort = probe.port();
    }
    TcpFramedSocket client;
    Recorder events;
    events.attach(client);
    client.connect("127.0.0.1", freePort);
    ASSERT_TRUE(waitFor([&] { return !events.events.empty(); }));
    EXPECT_EQ(events.events[0], "error:io");
}

}  // namespace
}  // namespace mivra
