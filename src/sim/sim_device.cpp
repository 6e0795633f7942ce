/*
 * Turns a write on the simulated radio into a timed answer. onWrite() takes the fault planned for
 * this position, lets the protocol handle the frame, records the exchange and hands the answer to
 * send(), which schedules the notification on the loop. The protocol acts first and the link
 * faults come after it, so a command whose answer gets lost has still changed the device's state.
 * The size of exchanges_ is the position counter for planned faults, so each path past the entry
 * check appends one record.
 */
#include "sim/sim_device.h"

#include <optional>

#include "device/command_table.h"
#include "platform/ble_port.h"
#include "runtime/loop.h"

namespace mivra::sim {

SimDevice::SimDevice(std::string address, std::string name)
    : address_(std::move(address)), name_(std::move(name)), protocol_(address_) {}

// Timers scheduled by send() may outlive the device. They share this flag and return before they
// touch a member.
SimDevice::~SimDevice() { *alive_ = false; }

std::vector<int> SimDevice::commandCodes() const {
    std::vector<int> out;
    out.reserve(exchanges_.size());
    // A command whose CRC failed was recorded as a zero frame, so it shows up here as code 0.
    for (const auto& e : exchanges_) out.push_back(e.command[frame_offset::kCode]);
    return out;
}

void SimDevice::runStartedElsewhere(const SimDeviceProtocol::StartedElsewhere& programme) {
    protocol_.runStartedElsewhere(programme, Loop::current().now());
}

namespace {
// One bit of a payload byte: the answer stays 20 bytes and only its CRC gives it away.
void flipOneBit(Frame& wire) { wire[frame_offset::kPayload + 2] ^= 0x04; }
}  // namespace

void SimDevice::onWrite(const std::string& characteristicUuid, const platform::Bytes& bytes) {
    // A write that is ignored here is not recorded and does not move the position that faultAt()
    // counts.
    if (characteristicUuid != ble::kDeviceCharacteristic || bytes.size() != kFrameSize) return;
    Frame wire{};
    std::copy(bytes.begin(), bytes.end(), wire.begin());
    const double now = Loop::current().now();

    std::optional<PlannedFault> planned;
    // The record for this command is not appended yet, so the size is its index: with 3 exchanges
    // kept, the fault planned at 3 applies.
    if (auto it = faults_.find(exchanges_.size()); it != faults_.end()) {
        planned = it->second;
        faults_.erase(it);
    }
    auto is = [&planned](Fault f) { return planned && planned->fault == f; };
    // Both must be armed before handle(), which builds the protected answer and uses them up
    // there.
    if (is(Fault::WrongToken)) protocol_.answerNextWithWrongToken();
    if (is(Fault::WrongNibble)) protocol_.answerNextWithWrongNibble();
    SimDeviceProtocol::Result r = protocol_.handle(wire, now);

    Exchange ex;
    ex.command = r.command;
    ex.answer = r.answer;
    ex.answered = r.wire.has_value();

    const std::uint8_t code = r.command[frame_offset::kCode];
    // Each parameter row starts a new upload. Step frames count only while a limit is set: with a
    // limit of 3 the third one gives 3 >= 3 and the link drops.
    if (code == code::kWriteParameter) stepsThisUpload_ = 0;
    const bool carriedAway = code == code::kSchreibenStep && disconnectAfterSteps_ >= 0 &&
                             ++stepsThisUpload_ >= disconnectAfterSteps_;
    if (carriedAway || is(Fault::DropLinkAfterCommand)) {
        // Carried away: the command arrived but its answer never leaves.
        if (carriedAway) disconnectAfterSteps_ = -1;
        ex.answered = false;
        exchanges_.push_back(ex);
        dropLink();
        return;
    }
    // An answer lost here leaves dropAnswers_, corruptAnswers_ and extraDelayMs_ as they are for
    // later commands.
    if (!r.wire || silent_ || is(Fault::Drop)) {
        ex.answered = false;
        exchanges_.push_back(ex);
        return;
    }
    if (dropAnswers_ > 0) {
        --dropAnswers_;
        ex.answered = false;
        exchanges_.push_back(ex);
        return;
    }
    Frame out = *r.wire;
    if (corruptAnswers_ > 0 || is(Fault::FlipBit)) {
        // A flip planned by position does not use up the corruptAnswers() count.
        if (!is(Fault::FlipBit)) --corruptAnswers_;
        flipOneBit(out);
    }
    // The delays add up: 5 ms normal, 200 ms extra and 50 ms late make 255 ms. The extra part is
    // used once, the normal one stays.
    const double delay = answerDelayMs_ + extraDelayMs_ + (is(Fault::Late) ? planned->lateMs : 0);
    extraDelayMs_ = 0;
    // Recorded before the callback, which therefore finds the exchange in exchanges(). Both happen
    // now, before the delay runs.
    exchanges_.push_back(ex);
    if (onExchange) onExchange(ex);
    send(out, delay, r.powerOff ? After::PowerOff : is(Fault::DropLinkAfterAnswer) ? After::DropLink : After::Nothing);
}

void SimDevice::send(const Frame& wire, double delayMs, After after) {
    const auto alive = alive_;
    Loop::current().schedule(delayMs, [this, alive, wire, after] {
        if (!*alive) return;
        notify(ble::kDeviceCharacteristic, platform::Bytes(wire.begin(), wire.end()));
        if (after == After::PowerOff) {
            poweredOff_ = true;
            dropLink();
        } else if (after == After::DropLink) {
            // The device may be destroyed during this second wait too, so the inner timer checks
            // the flag again.
            Loop::current().schedule(kLinkDropAfterAnswerMs, [this, alive] {
                if (*alive) dropLink();
            });
        }
    });
}

}  // namespace mivra::sim
