/*
 * Passes requests for symbols by class name on to the runtime, the components, the core and the
 * screens, and joins the answers of the core and the screens.
 */
#include "screens/all_symbols.h"

#include "core/register_symbols.h"
#include "runtime/display/components/register.h"
#include "runtime/display/symbols.h"
#include "screens/register_symbols.h"

namespace mivra {

void registerAllSymbols() {
    registerRuntimeSymbols();
    registerComponentSymbols();
    registerCoreSymbols();
    registerScreenSymbols();
}

bool preparePreview(const std::string& className, DisplayObject& symbol) {
    loadPreviewCatalogue();  // the text table, for every symbol's texts
    // Both calls run before the "or", so a true from the core does not keep the screens from
    // preparing the same symbol.
    const bool core = prepareCorePreview(className, symbol);
    const bool screen = prepareScreenPreview(className, symbol);
    return core || screen;
}

std::shared_ptr<DisplayObject> previewBackdrop(const std::string& className, const DisplayObject& symbol) {
    return screenPreviewBackdrop(className, symbol);
}

bool previewKeepsPlace(const std::string& className) { return screenPreviewKeepsPlace(className); }

bool previewSeeThrough(const std::string& className) { return screenPreviewSeeThrough(className); }

}  // namespace mivra
