#pragma once
// The app's three bubbling events. They carry a text up the display tree to the
// controller, which sits at its root.

#include <memory>
#include <string>

#include "runtime/event.h"

namespace mivra {

// A command with one argument from a list row or from the connection screen.
class myDataEvent : public Event {
public:
    static constexpr const char* TYPE = "myDataEvent";

    myDataEvent(std::string type, bool bubbles, bool cancelable, std::string befehl, std::string data)
        : Event(std::move(type), bubbles, cancelable), befehl(std::move(befehl)), data(std::move(data)) {}

    std::unique_ptr<Event> clone() const override {
        return std::make_unique<myDataEvent>(type(), bubbles(), cancelable(), befehl, data);
    }
    std::string toString() const override {
        return formatToString("myDataEvent", {{"befehl", befehl}, {"data", data}});
    }

    std::string befehl;
    std::string data;
};

// An error report; `data` is the text to show.
class meinSampleError : public Event {
public:
    static constexpr const char* SAMPLE_ERROR = "SAMPLE_ERROR";

    meinSampleError(std::string type, bool bubbles, bool cancelable, std::string data)
        : Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}

    std::unique_ptr<Event> clone() const override {
        return std::make_unique<meinSampleError>(type(), bubbles(), cancelable(), data);
    }
    std::string toString() const override { return formatToString("meinSampleError", {{"data", data}}); }

    std::string data;
};

// A result or request word.
class MeinStringEvent : public Event {
public:
    static constexpr const char* ERGEBNIS_OK = "ERGEBNIS_OK";

    MeinStringEvent(std::string type, bool bubbles, bool cancelable, std::string data)
        : Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}

    std::unique_ptr<Event> clone() const override {
        return std::make_unique<MeinStringEvent>(type(), bubbles(), cancelable(), data);
    }
    std::string toString() const override { return formatToString("MeinStringEvent", {{"data", data}}); }

    std::string data;
};

}  // namespace mivra
