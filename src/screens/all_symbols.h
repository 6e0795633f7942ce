#pragma once
// Every drawn symbol of the app in one place, for the programs that make symbols by class
// name (the app's window and mivra-tool render).

#include <memory>
#include <string>

namespace mivra {

class DisplayObject;

// Registers the symbols of the display runtime, its components, the core and the screens.
void registerAllSymbols();

// Puts a symbol made by class name and placed on a stage into the state the controller
// would give it, with the shipped catalogue's texts in the current language (see
// prepareScreenPreview); false when nothing was done.
bool preparePreview(const std::string& className, DisplayObject& symbol);

// What a prepared symbol stands on in the app, made to lie under it on the stage: the
// page, the programme's disc or the running programme's backdrop; null for a symbol
// that stands on the stage's own background.
std::shared_ptr<DisplayObject> previewBackdrop(const std::string& className, const DisplayObject& symbol);

// Whether a small symbol stands, as made, where the app puts it (the header across the top
// of the stage); the others are shown in the stage's middle.
bool previewKeepsPlace(const std::string& className);

// Whether a symbol is meant to add nothing to what it lies on (a see-through touch area, the
// stage-coloured ground of a screen): its blank picture is no fault.
bool previewSeeThrough(const std::string& className);

}  // namespace mivra
