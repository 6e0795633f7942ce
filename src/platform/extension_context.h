#pragma once
// The native side of one of the maker's extensions, as the bindings see it.
//
// A binding makes one context per extension id for the whole process and calls its one
// entry point with a command word first and the arguments after it. The context reports
// back by status notifications (a code and a level, two texts) to at most one status
// handler. Notifications are always delivered through the current loop, never inside the
// call that caused them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace mivra::platform {

class ExtensionContext : public std::enable_shared_from_this<ExtensionContext> {
public:
    using StatusHandler = std::function<void(const std::string& code, const std::string& level)>;

    virtual ~ExtensionContext() = default;

    // The extension's entry point: the command word and its arguments; the answer as the
    // extension gives it (undefined for words without an answer).
    virtual Value call(const std::string& word, const std::vector<Value>& args) = 0;

    // Attaches the one status handler. Refused (false) while another owner's handler is attached.
    bool setStatusHandler(const void* owner, StatusHandler handler);
    // Detaches the handler if it belongs to owner (a binding object that goes away).
    void clearStatusHandler(const void* owner);
    bool hasStatusHandler() const { return static_cast<bool>(handler_); }

protected:
    // Queues a status notification on the current loop. It reaches the handler attached
    // when it runs; with none attached, or once the context is gone, it is dropped.
    void postStatus(std::string code, std::string level);
    // Hands a notification to the handler now. Only for work that already runs on the loop
    // (a task the context scheduled itself), so delivery still never happens inside a call.
    void deliverStatus(const std::string& code, const std::string& level);

private:
    const void* owner_ = nullptr;
    StatusHandler handler_;
};

// Where contexts come from, by extension id. Each known id has a factory; tests replace
// one to make a context of their own or to make creation fail (a factory answering null).
class Extensions {
public:
    using Factory = std::function<std::shared_ptr<ExtensionContext>(const std::string& contextType)>;

    // A new context, or null when the id is unknown or its factory fails.
    static std::shared_ptr<ExtensionContext> createContext(const std::string& extensionId,
                                                           const std::string& contextType);
    static void setFactory(const std::string& extensionId, Factory factory);
    // Back to the stand-ins of this platform.
    static void restoreDefaults();

private:
    static std::map<std::string, Factory>& factories();
};

}  // namespace mivra::platform
