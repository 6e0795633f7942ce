#pragma once
// The simulated therapy device on the simulated radio.
//
// A SimPeripheral that hands every 20-byte write of its characteristic "bb61" to the
// device protocol (SimDeviceProtocol) at the loop's time and notifies the answer after a
// settable processing delay. The radio adds its own write and notification latencies.
// Tests set battery, charging, firmware text and generator version, and faults of the
// answers (dropped, late, one bit flipped, wrong token, wrong check nibble) and of the link
// (dropped after a command arrived or after its answer left, after a number of step frames
// of an upload), either for the next answers or for the command at a given position.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/frame.h"
#include "platform/sim_peripheral.h"
#include "sim/sim_device_protocol.h"

namespace mivra::sim {

class SimDevice : public platform::SimPeripheral {
public:
    explicit SimDevice(std::string address, std::string name = "Mivra");
    ~SimDevice() override;

    // ---- SimPeripheral
    std::string address() const override { return address_; }
    std::string name() const override { return name_; }
    int rssi() const override { return rssi_; }
    std::string firmwareRevision() const override { return firmware_; }
    void onWrite(const std::string& characteristicUuid, const platform::Bytes& bytes) override;
    void onConnected() override { ++connects_; }
    void onDisconnected() override { ++disconnects_; }

    // The Bluetooth module's firmware text a new device reports: recent enough to switch its
    // radio off on request.
    inline static const std::string kDefaultFirmware = "1.6.15.111";

    // ---- what tests set
    SimDeviceProtocol& protocol() { return protocol_; }
    void setFirmwareRevision(std::string text) { firmware_ = std::move(text); }
    void setRssi(int dbm) { rssi_ = dbm; }
    void setBattery(int percent) { protocol_.setBattery(percent); }
    void setCharging(bool on) { protocol_.setCharging(on); }
    void setGeneratorVersion(int v) { protocol_.setGeneratorVersion(v); }
    // Milliseconds from a command's arrival to its answer leaving the device.
    void setAnswerDelay(double ms) { answerDelayMs_ = ms; }
    double answerDelay() const { return answerDelayMs_; }

    // Faults of the answers: each counts down with the answers it spoils.
    void dropAnswers(int n) { dropAnswers_ = n; }
    void delayNextAnswer(double extraMs) { extraDelayMs_ = extraMs; }
    // One bit of the answer flipped on the way: the radio's CRC verdict is false.
    void corruptAnswers(int n) { corruptAnswers_ = n; }
    void answerNextWithWrongToken() { protocol_.answerNextWithWrongToken(); }
    void answerNextWithWrongNibble() { protocol_.answerNextWithWrongNibble(); }
    void answerNextWithErrorFrame() { protocol_.answerNextWithErrorFrame(); }
    void answerWithErrorFrames(int n) { protocol_.answerWithErrorFrames(n); }
    // Never answer again (until set back).
    void setSilent(bool on) { silent_ = on; }
    // Drops the link when this many step frames of one upload have arrived (-1: never).
    void disconnectAfterSteps(int n) { disconnectAfterSteps_ = n; }
    // Drops the link now, as when the device is switched off or carried away.
    void powerOff() { dropLink(); }
    // Runs (or holds halted) a programme that the app did not start, from now on.
    void runStartedElsewhere(const SimDeviceProtocol::StartedElsewhere& programme);

    // One fault for the command at a position: the n-th command received, counted from 0 as
    // exchanges() counts them.
    enum class Fault {
        Drop,                 // no answer
        Late,                 // the answer leaves `lateMs` later than usual
        FlipBit,              // one bit of the answer flipped: the CRC fails
        WrongToken,           // the answer carries another token
        WrongNibble,          // the answer carries another check nibble
        DropLinkAfterCommand, // the command arrives, then the link drops before the answer
        DropLinkAfterAnswer,  // the answer leaves, then the link drops (kLinkDropAfterAnswerMs)
    };
    void faultAt(std::size_t command, Fault fault, double lateMs = 0) { faults_[command] = {fault, lateMs}; }
    // After the answer has left, long enough for the radio to deliver it first.
    static constexpr double kLinkDropAfterAnswerMs = 100;

    // ---- what tests read
    struct Exchange {
        Frame command{};  // unscrambled, as the device read it
        Frame answer{};   // before protection; code 0 for an error frame
        bool answered = false;
    };
    const std::vector<Exchange>& exchanges() const { return exchanges_; }
    // The codes of the commands received, in order.
    std::vector<int> commandCodes() const;
    int connects() const { return connects_; }
    int disconnects() const { return disconnects_; }
    bool poweredOff() const { return poweredOff_; }
    // Called for every answer as it leaves the device (for listings).
    std::function<void(const Exchange&)> onExchange;

private:
    struct PlannedFault {
        Fault fault;
        double lateMs;
    };
    // When the link goes after the answer: it powers off, or it drops.
    enum class After { Nothing, PowerOff, DropLink };
    void send(const Frame& wire, double delayMs, After after);

    std::string address_;
    std::string name_;
    std::string firmware_ = kDefaultFirmware;
    int rssi_ = kDefaultRssi;
    SimDeviceProtocol protocol_;
    double answerDelayMs_ = 5;

    int dropAnswers_ = 0;
    double extraDelayMs_ = 0;
    int corruptAnswers_ = 0;
    bool silent_ = false;
    int disconnectAfterSteps_ = -1;
    std::map<std::size_t, PlannedFault> faults_;
    int stepsThisUpload_ = 0;

    std::vector<Exchange> exchanges_;
    int connects_ = 0;
    int disconnects_ = 0;
    bool poweredOff_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mivra::sim
