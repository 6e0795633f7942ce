#include "device/device_catalogue.h"

namespace mivra {

namespace {
// Until the catalogue store is wired in: no steps, and nothing reaches the server link.
class NoCatalogue : public DeviceCatalogue {
public:
    StepSequence stepsForChannel(int) override { return {}; }
    bool sentAdress(const std::string&, const std::string&) override { return false; }
};
}  // namespace

std::shared_ptr<DeviceCatalogue> programmeCatalogue() { return std::make_shared<NoCatalogue>(); }

}  // namespace mivra
