#pragma once
// The framed text socket: frames are texts, each ended by one zero byte on the wire.
//
// One interface, two implementations: over QTcpSocket (the app, the server program) and
// an in-process loopback network (tests and the demo on the virtual clock). Every event
// (connected, closed, error, data, oversized frame, a listener's new connection) is
// delivered through the current loop, never inside the call that caused it.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/signal.h"

namespace mivra {

// Splits a byte stream into zero-terminated frames. A frame longer than the cap is not
// kept: its bytes are skipped up to its terminator, which yields one "oversized" piece
// carrying its length, so memory stays bounded whatever the peer sends.
class FrameSplitter {
public:
    static constexpr std::size_t kDefaultMaxFrameBytes = 16u * 1024u * 1024u;  // 16 MiB

    struct Piece {
        bool oversized = false;
        std::string frame;       // the frame's bytes without the terminator (empty when oversized)
        std::size_t size = 0;    // bytes of the frame, terminator not counted
    };

    explicit FrameSplitter(std::size_t maxFrameBytes = kDefaultMaxFrameBytes) : max_(maxFrameBytes) {}

    // Takes the next bytes of the stream; answers the frames they complete, in order.
    std::vector<Piece> feed(std::string_view bytes);
    // Forgets a partly received frame (a new connection starts a new stream).
    void reset();

    std::size_t maxFrameBytes() const { return max_; }
    void setMaxFrameBytes(std::size_t n) { max_ = n; }
    // Bytes of the frame being received (kept or skipped).
    std::size_t pendingBytes() const { return skipping_ ? skipped_ : buffer_.size(); }

private:
    std::size_t max_;
    std::string buffer_;
    bool skipping_ = false;
    std::size_t skipped_ = 0;
};

class FramedSocket {
public:
    enum class ErrorKind { Io, Security };

    virtual ~FramedSocket() = default;

    // Starts connecting; `connected` or `error` follows through the loop. A socket that is
    // connected or connecting is closed first (without a `closed` event).
    virtual void connect(const std::string& host, int port) = 0;
    // Closes the socket. Closing one's own end sends no `closed` event to oneself; the
    // peer receives one.
    virtual void close() = 0;
    // Writes one frame: the text's bytes followed by a zero byte. False, and nothing
    // written, when the socket is not connected or the text holds a zero byte.
    virtual bool write(const std::string& frame) = 0;
    virtual bool isConnected() const = 0;

    // The cap on one incoming frame (default 16 MiB).
    virtual void setMaxFrameBytes(std::size_t n) = 0;

    Signal<> connected;
    Signal<> closed;                                       // the peer closed, or the link broke
    Signal<ErrorKind, const std::string&> error;           // kind and a reason for the trace
    Signal<const std::string&> data;                       // one received frame, no terminator
    Signal<std::size_t> oversized;                         // a dropped frame's length in bytes
};

// Accepts connections. Each accepted connection comes as a connected FramedSocket.
class FramedListener {
public:
    virtual ~FramedListener() = default;
    // Starts listening; port 0 picks a free port (see port()). False with errorString() set
    // when the address cannot be taken.
    virtual bool listen(const std::string& host, int port) = 0;
    virtual void close() = 0;
    virtual int port() const = 0;
    virtual bool isListening() const = 0;
    virtual std::string errorString() const = 0;

    Signal<std::shared_ptr<FramedSocket>> incoming;
};

// ---------------------------------------------------------------- TCP

class TcpFramedSocket : public FramedSocket {
public:
    TcpFramedSocket();
    ~TcpFramedSocket() override;

    void connect(const std::string& host, int port) override;
    void close() override;
    bool write(const std::string& frame) override;
    bool isConnected() const override;
    void setMaxFrameBytes(std::size_t n) override;

    struct Impl;

private:
    friend class TcpFramedListener;
    std::shared_ptr<Impl> impl_;
};

class TcpFramedListener : public FramedListener {
public:
    TcpFramedListener();
    ~TcpFramedListener() override;

    bool listen(const std::string& host, int port) override;
    void close() override;
    int port() const override;
    bool isListening() const override;
    std::string errorString() const override;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

// ---------------------------------------------------------------- loopback

class LoopbackListener;

// An in-process network: listeners by host and port, sockets that connect to them.
// What one end writes, the other receives later through the loop, in order.
class LoopbackNetwork {
public:
    LoopbackNetwork() = default;
    LoopbackNetwork(const LoopbackNetwork&) = delete;
    LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

    std::unique_ptr<FramedSocket> makeSocket();
    std::unique_ptr<FramedListener> makeListener();

    // While set, connection attempts fail with an I/O error ("connection refused"),
    // as when the server cannot be reached.
    void setRefuseConnections(bool refuse) { refuse_ = refuse; }
    bool refusesConnections() const { return refuse_; }
    // How long a connection attempt takes before it connects or is refused (0: the next turn).
    void setConnectDelay(double ms) { connectDelayMs_ = ms; }

private:
    friend class LoopbackSocket;
    friend class LoopbackListener;
    LoopbackListener* find(const std::string& host, int port) const;

    std::map<std::string, LoopbackListener*> listeners_;
    int nextPort_ = 40000;
    bool refuse_ = false;
    double connectDelayMs_ = 0;
};

class LoopbackSocket : public FramedSocket {
public:
    explicit LoopbackSocket(LoopbackNetwork& network);
    ~LoopbackSocket() override;

    void connect(const std::string& host, int port) override;
    void close() override;
    bool write(const std::string& frame) override;
    bool isConnected() const override;
    void setMaxFrameBytes(std::size_t n) override;

    // Test helpers: writes raw bytes as they are (no terminator added); false when not
    // connected.
    bool writeBytes(std::string bytes);
    // Breaks the connection as a failing network would: this end gets `error` (kind given),
    // the peer gets `closed`.
    void breakWithError(ErrorKind kind, const std::string& reason);

    struct End;

private:
    friend class LoopbackListener;
    LoopbackNetwork& network_;
    std::shared_ptr<End> end_;
};

class LoopbackListener : public FramedListener {
public:
    explicit LoopbackListener(LoopbackNetwork& network);
    ~LoopbackListener() override;

    bool listen(const std::string& host, int port) override;
    void close() override;
    int port() const override { return port_; }
    bool isListening() const override { return !key_.empty(); }
    std::string errorString() const override { return error_; }

private:
    friend class LoopbackSocket;
    LoopbackNetwork& network_;
    std::string key_;
    int port_ = 0;
    std::string error_;
};

// ---------------------------------------------------------------- factory

// Makes the socket of a client that does not get one handed in (the server link made by
// the catalogue store). TCP unless a factory is set (tests and the in-process demo).
using FramedSocketFactory = std::function<std::unique_ptr<FramedSocket>()>;
void setFramedSocketFactory(FramedSocketFactory factory);
std::unique_ptr<FramedSocket> makeFramedSocket();

}  // namespace mivra
