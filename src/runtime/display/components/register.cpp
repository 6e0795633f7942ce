/*
 * Ties component classes to symbol names.
 */
#include "runtime/display/components/register.h"

#include "runtime/display/symbols.h"

namespace mivra {

void registerComponentSymbols() {
    auto& registry = SymbolRegistry::instance();
    // Each class registered here has defaults for all its constructor arguments, so it can be
    // built without any.
    registry.add<PushButton>("PushButton");
    registry.add<ProgressBar>("ProgressBar");
    registry.add<ScrollBar>("ScrollBar");
    registry.add<TextArea>("TextArea");
    registry.add<CheckBox>("CheckBox");
    registry.add<Panel>("Panel");
}

}  // namespace mivra
