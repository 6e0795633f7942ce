/*
 * Carries zero-terminated frames over two transports, TCP through Qt and an in-process loopback.
 * Arriving bytes pass through a FrameSplitter, and the pieces it finishes are dispatched on the
 * receiving socket's data or oversized signal. Socket events are posted to the current Loop
 * instead of being raised on the spot, so a Loop must be installed first. Such a task holds a weak
 * pointer to the connection state and the generation it was posted under; connecting or closing
 * raises that number, which turns tasks still queued into no-ops.
 */
#include "runtime/socket.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "runtime/loop.h"

namespace mivra {

// ---------------------------------------------------------------- frame splitter

std::vector<FrameSplitter::Piece> FrameSplitter::feed(std::string_view bytes) {
    // With a limit of 4, feeding "ab" and then "cd\0ef" gives one frame "abcd" and keeps "ef" for
    // the next call. With a limit of 3 the same input gives an oversized piece of size 4 with no
    // content.
    std::vector<Piece> out;
    while (!bytes.empty()) {
        const std::size_t zero = bytes.find('\0');
        const std::string_view chunk = bytes.substr(0, zero);  // up to the terminator or the end
        // The terminator is not counted, so a frame of exactly max_ bytes still passes.
        if (!skipping_ && buffer_.size() + chunk.size() > max_) {
            // Too long: stop keeping it and only count what is skipped.
            skipping_ = true;
            // The bytes buffered so far count too, so the reported size is that of the whole
            // frame.
            skipped_ = buffer_.size();
            buffer_ = std::string();
        }
        if (skipping_)
            skipped_ += chunk.size();
        else
            buffer_.append(chunk);
        // No terminator yet: the partial frame, or the skip count, carries over to the next feed.
        if (zero == std::string_view::npos) break;

        Piece p;
        if (skipping_) {
            p.oversized = true;
            p.size = skipped_;
        } else {
            p.size = buffer_.size();
            p.frame = std::move(buffer_);
        }
        out.push_back(std::move(p));
        // After the move the string's content is unspecified, so it is cleared before the next
        // frame is appended.
        buffer_.clear();
        skipping_ = false;
        skipped_ = 0;
        bytes.remove_prefix(zero + 1);
    }
    return out;
}

// Forgets a half-received frame, so that it cannot run into the first one of a new connection. The
// size limit stays.
void FrameSplitter::reset() {
    buffer_.clear();
    skipping_ = false;
    skipped_ = 0;
}

namespace {

// Dispatches the pieces one by one; stops when `stillOpen` says a handler closed the socket.
template <typename Sock, typename StillOpen>
void deliver(Sock& sock, std::vector<FrameSplitter::Piece>& pieces, StillOpen stillOpen) {
    for (auto& p : pieces) {
        // Asked before each piece, because the handler of the previous one may have closed or
        // destroyed the socket. The check must therefore not reach its state through `sock`, which
        // may be gone.
        if (!stillOpen()) return;
        if (p.oversized)
            sock.oversized.dispatch(p.size);
        else
            sock.data.dispatch(p.frame);
    }
}

}  // namespace

// ---------------------------------------------------------------- TCP

struct TcpFramedSocket::Impl : std::enable_shared_from_this<Impl> {
    // Cleared when the socket object goes; queued tasks test it before they dispatch.
    TcpFramedSocket* owner = nullptr;
    QTcpSocket* sock = nullptr;  // owned; released with deleteLater
    unsigned generation = 0;     // bumped by every connect and close: older events are dropped
    bool reading = true;         // false for an accepted socket until its owner has been handed out
    FrameSplitter splitter;

    ~Impl() { drop(); }

    void drop() {
        if (!sock) return;
        // Disconnecting comes first, so that abort() cannot call back into the handlers set by
        // attach(). The object is then left to Qt to delete later, as one of its own signals may
        // still be on the stack.
        QObject::disconnect(sock, nullptr, nullptr, nullptr);
        sock->abort();
        sock->deleteLater();
        sock = nullptr;
    }

    // Runs fn on the loop if this socket is still the same connection then.
    template <typename Fn>
    void later(Fn fn) {
        std::weak_ptr<Impl> weak = weak_from_this();
        const unsigned gen = generation;
        Loop::current().post([weak, gen, fn = std::move(fn)]() mutable {
            // The strong pointer keeps Impl alive while fn runs, even if a handler destroys the
            // socket.
            auto self = weak.lock();
            if (!self || !self->owner || self->generation != gen) return;
            fn(*self);
        });
    }

    void readAvailable() {
        // While `reading` is false the bytes stay in Qt's buffer; the listener calls this again
        // once the socket has been handed out.
        if (!sock || !reading) return;
        const QByteArray bytes = sock->readAll();
        if (bytes.isEmpty()) return;
        // Splitting waits for the posted task too, so bytes of a connection closed meanwhile never
        // enter the splitter.
        later([bytes = std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))](Impl& self) {
            auto pieces = self.splitter.feed(bytes);
            const unsigned gen = self.generation;
            std::weak_ptr<Impl> weak = self.weak_from_this();
            deliver(*self.owner, pieces, [weak, gen] {
                auto s = weak.lock();
                return s && s->owner && s->generation == gen;
            });
        });
    }

    // Expects no socket to be held, since the old pointer is overwritten without being released.
    // The handlers capture a bare `this`, which holds because drop() disconnects them before Impl
    // goes.
    void attach(QTcpSocket* s) {
        sock = s;
        QObject::connect(s, &QTcpSocket::connected, s, [this] {
            later([](Impl& self) { self.owner->connected.dispatch(); });
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this] {
            later([](Impl& self) {
                // Data posted before the disconnect has run by now, as tasks without delay keep
                // their order.
                ++self.generation;  // nothing of this connection arrives after its close
                self.owner->closed.dispatch();
            });
        });
        QObject::connect(s, &QTcpSocket::readyRead, s, [this] { readAvailable(); });
        QObject::connect(s, &QTcpSocket::errorOccurred, s, [this](QAbstractSocket::SocketError err) {
            // A close by the peer also comes as `disconnected`; that one reports it.
            if (err == QAbstractSocket::RemoteHostClosedError) return;
            const ErrorKind kind =
                err == QAbstractSocket::SocketAccessError ? ErrorKind::Security : ErrorKind::Io;
            // The text is copied now, because the QTcpSocket may be gone when the task runs.
            const std::string reason = sock ? sock->errorString().toStdString() : std::string();
            later([kind, reason](Impl& self) { self.owner->error.dispatch(kind, reason); });
        });
    }
};

TcpFramedSocket::TcpFramedSocket() : impl_(std::make_shared<Impl>()) { impl_->owner = this; }

TcpFramedSocket::~TcpFramedSocket() {
    // Clearing the owner first silences queued tasks, even if a running one still keeps Impl
    // alive.
    impl_->owner = nullptr;
    impl_->drop();
}

void TcpFramedSocket::connect(const std::string& host, int port) {
    impl_->drop();
    // Events of the previous connection that are still queued stop matching here, before the new
    // socket can post its own.
    ++impl_->generation;
    impl_->splitter.reset();
    impl_->reading = true;
    impl_->attach(new QTcpSocket());
    impl_->sock->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void TcpFramedSocket::close() {
    // Our own close raises no `closed` signal: queued events go stale and the Qt handlers are
    // disconnected.
    ++impl_->generation;
    impl_->drop();
    impl_->splitter.reset();
}

bool TcpFramedSocket::write(const std::string& frame) {
    // A zero byte inside the frame would reach the other side as two frames, so it is refused.
    if (!isConnected() || frame.find('\0') != std::string::npos) return false;
    QByteArray bytes(frame.data(), static_cast<qsizetype>(frame.size()));
    bytes.append('\0');
    // True means that Qt took all the bytes for sending, not that the peer has received them.
    return impl_->sock->write(bytes) == bytes.size();
}

bool TcpFramedSocket::isConnected() const {
    return impl_->sock && impl_->sock->state() == QAbstractSocket::ConnectedState;
}

void TcpFramedSocket::setMaxFrameBytes(std::size_t n) { impl_->splitter.setMaxFrameBytes(n); }

struct TcpFramedListener::Impl : std::enable_shared_from_this<Impl> {
    TcpFramedListener* owner = nullptr;
    QTcpServer server;
    std::string error;
};

TcpFramedListener::TcpFramedListener() : impl_(std::make_shared<Impl>()) {
    impl_->owner = this;
    Impl* impl = impl_.get();
    QObject::connect(&impl_->server, &QTcpServer::newConnection, &impl_->server, [impl] {
        while (impl->server.hasPendingConnections()) {
            QTcpSocket* s = impl->server.nextPendingConnection();
            // The server is the parent of its connections and would delete them with itself; from
            // here the accepted socket owns this one.
            s->setParent(nullptr);
            auto accepted = std::make_shared<TcpFramedSocket>();
            accepted->impl_->reading = false;  // until the owner can hear its data
            accepted->impl_->attach(s);
            std::weak_ptr<Impl> weak = impl->weak_from_this();
            // The task shares ownership of the accepted socket. If the listener is gone by then,
            // or no handler keeps the pointer, the socket is destroyed with the task and the
            // connection ends.
            Loop::current().post([weak, accepted] {
                auto self = weak.lock();
                if (!self || !self->owner) return;
                self->owner->incoming.dispatch(accepted);
                // Only now have the `incoming` handlers had the chance to add listeners. The
                // explicit read fetches bytes whose readyRead was ignored before.
                accepted->impl_->reading = true;
                accepted->impl_->readAvailable();
            });
        }
    });
}

TcpFramedListener::~TcpFramedListener() {
    impl_->owner = nullptr;
    impl_->server.close();
}

bool TcpFramedListener::listen(const std::string& host, int port) {
    QHostAddress address;
    // Only literal addresses are accepted; host names are not looked up.
    if (!address.setAddress(QString::fromStdString(host))) {
        impl_->error = "not an IP address: " + host;
        return false;
    }
    if (!impl_->server.listen(address, static_cast<quint16>(port))) {
        impl_->error = impl_->server.errorString().toStdString();
        return false;
    }
    impl_->error.clear();
    return true;
}

void TcpFramedListener::close() { impl_->server.close(); }

// After listening on port 0 this gives the port the system picked.
int TcpFramedListener::port() const { return impl_->server.isListening() ? impl_->server.serverPort() : 0; }

bool TcpFramedListener::isListening() const { return impl_->server.isListening(); }

std::string TcpFramedListener::errorString() const { return impl_->error; }

// ---------------------------------------------------------------- loopback

struct LoopbackSocket::End {
    // The state lives apart from the socket object, so that posted tasks can hold it weakly. The
    // two ends also refer to each other weakly, so neither keeps the other alive.
    enum class State { Closed, Connecting, Connected };
    LoopbackSocket* owner = nullptr;  // cleared when the socket object goes
    std::weak_ptr<End> peer;
    State state = State::Closed;
    unsigned generation = 0;  // bumped by connect and by our own close: older events are dropped
    FrameSplitter splitter;
};

namespace {

using End = LoopbackSocket::End;

std::string listenerKey(const std::string& host, int port) { return host + ":" + std::to_string(port); }

// Tells the peer of a connection that ended on our side.
void notifyPeerClosed(const std::shared_ptr<End>& peer) {
    if (!peer) return;
    std::weak_ptr<End> weak = peer;
    const unsigned gen = peer->generation;
    // Posted behind the writes already queued for the peer, so it receives that data before it
    // hears of the close.
    Loop::current().post([weak, gen] {
        auto p = weak.lock();
        if (!p || p->generation != gen || p->state != End::State::Connected) return;
        p->state = End::State::Closed;
        p->peer.reset();
        if (p->owner) p->owner->closed.dispatch();
    });
}

}  // namespace

LoopbackSocket::LoopbackSocket(LoopbackNetwork& network) : network_(network), end_(std::make_shared<End>()) {
    end_->owner = this;
}

LoopbackSocket::~LoopbackSocket() {
    end_->owner = nullptr;
    if (end_->state == End::State::Connected) notifyPeerClosed(end_->peer.lock());
}

void LoopbackSocket::connect(const std::string& host, int port) {
    // Ends an earlier connection, or an attempt still waiting out its delay, before the new one
    // starts.
    close();
    end_->state = End::State::Connecting;
    const unsigned gen = ++end_->generation;
    end_->splitter.reset();
    std::weak_ptr<End> weak = end_;
    LoopbackNetwork* net = &network_;
    Loop::current().schedule(net->connectDelayMs_, [weak, gen, host, port, net] {
        auto e = weak.lock();
        if (!e || !e->owner || e->generation != gen || e->state != End::State::Connecting) return;
        // The listener is looked up when the delay has passed, so one opened after the call to
        // connect is still found.
        LoopbackListener* listener = net->refuse_ ? nullptr : net->find(host, port);
        if (!listener) {
            e->state = End::State::Closed;
            e->owner->error.dispatch(ErrorKind::Io, "connection refused: " + listenerKey(host, port));
            return;
        }
        auto server = std::make_shared<LoopbackSocket>(*net);
        // Both ends are connected before `incoming` is dispatched, so its handler can write at
        // once.
        server->end_->state = End::State::Connected;
        server->end_->peer = e;
        e->peer = server->end_;
        e->state = End::State::Connected;
        listener->incoming.dispatch(server);
        // The handler may have closed or destroyed the client, hence the second check. If nobody
        // kept `server`, it is destroyed when this task ends, and the client hears `connected` and
        // later `closed`.
        if (e->owner && e->generation == gen && e->state == End::State::Connected) e->owner->connected.dispatch();
    });
}

void LoopbackSocket::close() {
    if (end_->state == End::State::Closed) return;
    // State and peer are read before they are reset below; only a finished connection has a peer
    // to tell.
    const bool wasConnected = end_->state == End::State::Connected;
    auto peer = end_->peer.lock();
    end_->state = End::State::Closed;
    end_->peer.reset();
    ++end_->generation;
    end_->splitter.reset();
    if (wasConnected) notifyPeerClosed(peer);
}

// Takes raw bytes without adding a terminator, so a frame can be sent in parts and the peer's
// splitter joins them. True means queued: the bytes are dropped if the peer closes or reconnects
// before the task runs.
bool LoopbackSocket::writeBytes(std::string bytes) {
    if (end_->state != End::State::Connected) return false;
    auto peer = end_->peer.lock();
    if (!peer) return false;
    std::weak_ptr<End> weak = peer;
    const unsigned gen = peer->generation;
    Loop::current().post([weak, gen, bytes = std::move(bytes)] {
        auto p = weak.lock();
        auto open = [&p, gen] { return p->owner && p->generation == gen && p->state == End::State::Connected; };
        // `open` dereferences p, so the null test must stay in front of it.
        if (!p || !open()) return;
        auto pieces = p->splitter.feed(bytes);
        deliver(*p->owner, pieces, open);
    });
    return true;
}

bool LoopbackSocket::write(const std::string& frame) {
    if (frame.find('\0') != std::string::npos) return false;
    std::string bytes = frame;
    bytes.push_back('\0');
    return writeBytes(std::move(bytes));
}

bool LoopbackSocket::isConnected() const { return end_->state == End::State::Connected; }

void LoopbackSocket::setMaxFrameBytes(std::size_t n) { end_->splitter.setMaxFrameBytes(n); }

void LoopbackSocket::breakWithError(ErrorKind kind, const std::string& reason) {
    auto peer = end_->peer.lock();
    const bool wasConnected = end_->state == End::State::Connected;
    end_->state = End::State::Closed;
    end_->peer.reset();
    // The error is posted under the raised number, so it arrives while older events are dropped.
    // This end hears `error` but no `closed`; the peer hears an ordinary close.
    const unsigned gen = ++end_->generation;
    end_->splitter.reset();
    if (wasConnected) notifyPeerClosed(peer);
    std::weak_ptr<End> weak = end_;
    Loop::current().post([weak, gen, kind, reason] {
        auto e = weak.lock();
        if (e && e->owner && e->generation == gen) e->owner->error.dispatch(kind, reason);
    });
}

std::unique_ptr<FramedSocket> LoopbackNetwork::makeSocket() { return std::make_unique<LoopbackSocket>(*this); }

std::unique_ptr<FramedListener> LoopbackNetwork::makeListener() { return std::make_unique<LoopbackListener>(*this); }

LoopbackListener* LoopbackNetwork::find(const std::string& host, int port) const {
    auto it = listeners_.find(listenerKey(host, port));
    // The map holds plain pointers; each listener removes its entry when it closes or is
    // destroyed.
    return it == listeners_.end() ? nullptr : it->second;
}

LoopbackListener::LoopbackListener(LoopbackNetwork& network) : network_(network) {}

LoopbackListener::~LoopbackListener() { close(); }

bool LoopbackListener::listen(const std::string& host, int port) {
    // Gives up the old address first, so listening again on the same one works, and a failed call
    // leaves the listener closed.
    close();
    if (port < 0 || port > 65535) {
        error_ = "bad port";
        return false;
    }
    // Port 0 asks for a free one. With nextPort_ at 5000 and ports 5000 and 5001 taken on this
    // host, the result is 5002 and nextPort_ becomes 5003.
    if (port == 0) {
        while (network_.find(host, network_.nextPort_)) ++network_.nextPort_;
        port = network_.nextPort_++;
    }
    const std::string key = listenerKey(host, port);
    if (network_.listeners_.count(key)) {
        error_ = "address in use: " + key;
        return false;
    }
    network_.listeners_[key] = this;
    key_ = key;
    port_ = port;
    error_.clear();
    return true;
}

void LoopbackListener::close() {
    // An empty key means not listening. After a failed listen() this keeps the entry of the
    // listener that holds the address.
    if (key_.empty()) return;
    network_.listeners_.erase(key_);
    key_.clear();
    port_ = 0;
}

// ---------------------------------------------------------------- factory

namespace {
FramedSocketFactory& factorySlot() {
    // Made on first use, so a factory can be set even during static initialization.
    static FramedSocketFactory factory;
    return factory;
}
}  // namespace

void setFramedSocketFactory(FramedSocketFactory factory) { factorySlot() = std::move(factory); }

std::unique_ptr<FramedSocket> makeFramedSocket() {
    // An empty factory selects TCP, so setting an empty one restores the default.
    if (factorySlot()) return factorySlot()();
    return std::make_unique<TcpFramedSocket>();
}

}  // namespace mivra
