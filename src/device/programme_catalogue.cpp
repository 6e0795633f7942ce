#include "catalogue/programme.h"
#include "device/device_catalogue.h"

namespace mivra {

namespace {
// The catalogue store of the app: the steps of the channel's current programme, and the
// server link's registration with the device identity.
class ProgrammeCatalogue : public DeviceCatalogue {
public:
    StepSequence stepsForChannel(int kanal) override {
        const Programme& p = Programme::getInstance();
        const int number = kanal == 2 ? p.aktuelleProgrammNr_B : p.aktuelleProgrammNr;
        const CatalogueSequence seq = p.getSequenceByIndex(number);
        StepSequence out;
        out.gesamtCrc = seq.gesamtCrc;
        out.steps.reserve(seq.steps.size());
        for (const auto& s : seq.steps) out.steps.push_back({s.M, s.S, s.I, s.F, s.D});
        return out;
    }
    bool sentAdress(const std::string& address, const std::string& randomText) override {
        return Programme::getInstance().sentAdress(address, randomText);
    }
};
}  // namespace

std::shared_ptr<DeviceCatalogue> programmeCatalogue() { return std::make_shared<ProgrammeCatalogue>(); }

}  // namespace mivra
