/*
 * Carries a list of start arguments from one process to another as a single JSON line over a local
 * socket. On the sending side handOver connects, writes what encode made and closes. On the
 * listening side accept gives each connection its own reader, which waits for the line feed, runs
 * decode and passes the result to AppInvocations. A connection yields at most one invocation.
 */
#include "platform/local_invocation_channel.h"

#include <QLocalSocket>
#include <QVariant>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/app_invocations.h"
#include "platform/platform_trace.h"

namespace mivra::platform {

LocalInvocationChannel::LocalInvocationChannel(std::string name) : name_(std::move(name)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server_, &QLocalServer::newConnection, [this] { accept(); });
}

LocalInvocationChannel::~LocalInvocationChannel() { server_.close(); }

bool LocalInvocationChannel::listen() {
    const QString name = QString::fromStdString(name_);
    // Listening would quietly replace the socket of a running app: ask first whether one answers.
    QLocalSocket probe;
    // The running app sees this probe as a connection that closes without a line, so it invokes
    // nothing.
    probe.connectToServer(name);
    if (probe.waitForConnected(200)) return false;
    // A name left by an app that ended without closing it is taken over.
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

std::string LocalInvocationChannel::encode(const std::vector<std::string>& arguments) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& a : arguments) list.push_back(a);
    // JSON escapes line feeds inside a text, so the one added here is the only one and marks the
    // end: the texts a and b become ["a","b"] and a line feed. Bytes that are not UTF-8 are
    // replaced, where the default handler would throw.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<std::vector<std::string>> LocalInvocationChannel::decode(const std::string& message) {
    if (message.size() > static_cast<std::size_t>(kMaxBytes) || message.empty() || message.back() != '\n')
        return std::nullopt;
    const auto doc = nlohmann::json::parse(message, nullptr, false);
    // 64 arguments pass and 65 do not; an empty list is a valid message.
    if (doc.is_discarded() || !doc.is_array() || doc.size() > kMaxArguments) return std::nullopt;
    std::vector<std::string> arguments;
    for (const auto& v : doc) {
        if (!v.is_string()) return std::nullopt;
        arguments.push_back(v.get<std::string>());
    }
    return arguments;
}

void LocalInvocationChannel::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // One message per connection, read when its line is complete (also when the sender
        // has already gone).
        auto take = [socket] {
            if (socket->property("taken").toBool()) return;
            if (socket->bytesAvailable() > kMaxBytes) {
                // Set before abort(), because the disconnect it causes runs take again.
                socket->setProperty("taken", true);
                trace("AppInvocations", "start message too long, dropped");
                socket->abort();
                return;
            }
            if (!socket->canReadLine()) return;
            socket->setProperty("taken", true);
            auto arguments = decode(socket->readLine(kMaxBytes + 1).toStdString());
            if (!arguments) trace("AppInvocations", "start message not understood, dropped");
            else AppInvocations::instance().invoke(std::move(*arguments));
            socket->disconnectFromServer();
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, take);
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, take] {
            // The last bytes may come with the disconnect, so the line is tried once more. The
            // socket is still sending this signal, hence deleteLater.
            take();
            socket->deleteLater();
        });
        // Data that came before the signals were connected may give no new readyRead.
        take();
    }
}

bool LocalInvocationChannel::handOver(const std::string& name, const std::vector<std::string>& arguments,
                                      int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name));
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(QByteArray::fromStdString(encode(arguments)));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return true;
}

}  // namespace mivra::platform
