#pragma once
// What the device engine needs of the catalogue store: the steps of the programme on a
// channel, and the server link's hand-over of the device identity (the random text).
// The app's implementation sits on `Programme`; tests give one of their own.

#include <memory>
#include <string>
#include <vector>

namespace mivra {

struct ProgrammeStep {
    long M = 0, S = 0, I = 0;
    long F = 0;  // frequency, tenths of a hertz (three bytes)
    long D = 0;  // duration, tenths of a second (two bytes)
};

struct StepSequence {
    std::vector<ProgrammeStep> steps;  // in upload order
    long gesamtCrc = 0;                // the sequence's check value, sent with the last step
};

class DeviceCatalogue {
public:
    virtual ~DeviceCatalogue() = default;
    // The steps of the current programme of a channel (1 device A, 2 device B).
    virtual StepSequence stepsForChannel(int kanal) = 0;
    // Hands the device identity to the server link; true when it went out.
    virtual bool sentAdress(const std::string& address, const std::string& randomText) = 0;
};

// The catalogue store of the app as the engine's catalogue.
std::shared_ptr<DeviceCatalogue> programmeCatalogue();

}  // namespace mivra
