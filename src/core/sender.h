#pragma once
// A carrier of single text messages: every write of `message` dispatches the text
// on `messageChanged`, also when it equals the previous one.

#include <optional>
#include <string>

#include "runtime/signal.h"

namespace mivra {

class Sender {
public:
    Signal<const std::string&> messageChanged;

    const std::optional<std::string>& message() const { return message_; }
    void setMessage(const std::string& text) {
        message_ = text;
        messageChanged.dispatch(text);
    }

private:
    std::optional<std::string> message_;
};

}  // namespace mivra
