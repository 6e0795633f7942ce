#pragma once
// Later starts of the app hand their arguments to the running app over a local socket,
// as a phone hands an app link to the app that is already open.
//
// The running app listens under a name (only the same user may connect); a later start
// tries handOver first and ends when the running app took its arguments. Each message is
// one JSON list of texts and a line feed, at most kMaxBytes; anything else is dropped
// with a trace line. What arrives becomes an invocation (AppInvocations).

#include <QLocalServer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mivra::platform {

class LocalInvocationChannel {
public:
    static constexpr qint64 kMaxBytes = 16 * 1024;
    static constexpr int kMaxArguments = 64;

    explicit LocalInvocationChannel(std::string name);
    ~LocalInvocationChannel();

    // Starts listening; false when it cannot, or a running app already listens under the name.
    bool listen();
    // Gives the arguments to the app listening under the name; false when none took them.
    // Blocks for at most timeoutMs: it runs before the app's own loop starts.
    static bool handOver(const std::string& name, const std::vector<std::string>& arguments, int timeoutMs = 1000);

    // The message of a list of arguments, and back (none for a message that is not one).
    static std::string encode(const std::vector<std::string>& arguments);
    static std::optional<std::vector<std::string>> decode(const std::string& message);

private:
    void accept();

    std::string name_;
    QLocalServer server_;
};

}  // namespace mivra::platform
