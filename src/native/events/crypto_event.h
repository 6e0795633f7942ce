#pragma once
// The crypto binding's event: a type and data, a text or nothing.

#include <optional>
#include <string>

#include "runtime/event.h"

namespace mivra {

class CryptoEvent : public Event {
public:
    // The value of each type constant is its name.
    static inline const std::string ANE_INSTANCE_ERROR = "ANE_INSTANCE_ERROR";
    static inline const std::string DECRYPTION_SUCCEDED = "DECRYPTION_SUCCEDED";
    static inline const std::string ENCRYPTION_ERROR = "ENCRYPTION_ERROR";
    static inline const std::string DECRYPTION_ERROR = "DECRYPTION_ERROR";
    static inline const std::string MD5_ERROR = "MD5_ERROR";
    static inline const std::string ENCRYPTION_SUCCEDED = "ENCRYPTION_SUCCEDED";
    static inline const std::string MD5_SUCCEDED = "MD5_SUCCEDED";
    static inline const std::string XML_SUCCEDED = "XML_SUCCEDED";

    explicit CryptoEvent(std::string type, std::optional<std::string> data = std::nullopt, bool bubbles = false,
                         bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), data_(std::move(data)) {}

    const std::optional<std::string>& data() const { return data_; }

    std::unique_ptr<Event> clone() const override {
        return std::make_unique<CryptoEvent>(type(), data_, bubbles(), cancelable());
    }
    std::string toString() const override {
        return formatToString("CryptoEvent", {{"data", data_ ? *data_ : std::string("null")}});
    }

private:
    std::optional<std::string> data_;
};

}  // namespace mivra
