/*
 * Builds the text form of a pointer event from its stage and local coordinates.
 */
#include "runtime/display/display_events.h"

#include <QString>

namespace mivra {

namespace {
// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
std::string number(double v) { return QString::number(v, 'g', 15).toStdString(); }
}  // namespace

std::string MouseEvent::toString() const {
    return formatToString("MouseEvent", {{"stageX", number(stageX)},
                                         {"stageY", number(stageY)},
                                         {"localX", number(localX)},
                                         {"localY", number(localY)}});
}

}  // namespace mivra
