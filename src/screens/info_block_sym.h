#pragma once
// The information block of the menu's information page: software versions of the app
// and the hardware details of the paired device (or of devices A and B).

#include <memory>
#include <string>
#include <vector>

#include "core/clone_text.h"
#include "runtime/display/display_object.h"
#include "runtime/display/text_field.h"

namespace mivra {

class ErrorStrings;

class InfoBlock_sym : public Sprite {
public:
    // Entries of the version list, as the controller builds it.
    enum Entry {
        RUNTIME = 0, APP = 1, ANE = 2, FIRMWARE_A = 3, GENERATOR_A = 4, KONFIG = 5, ART = 6,
        SYSTEMID_A = 7, SYSTEMID_B = 8, FIRMWARE_B = 9, GENERATOR_B = 10,
    };

    InfoBlock_sym();
    // Fills values from the list, remakes the captions and, with a lookup, labels them.
    void init(const std::vector<std::string>& versions, ErrorStrings* texts);

    // A caption or value field by its layout name ("APP_txt", "APPBez_txt", ...).
    std::shared_ptr<TextField> field(const std::string& name) const;

private:
    struct Caption {
        std::string name, key;
        enum class Style { Heading, Section, Row } style;
        std::shared_ptr<TextField> field;
    };
    std::vector<Caption> captions_;
    std::vector<std::pair<std::string, std::shared_ptr<TextField>>> values_;
    cloneText maker_;
};

}  // namespace mivra
