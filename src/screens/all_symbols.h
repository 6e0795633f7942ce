#pragma once
// Every drawn symbol of the app in one place, for the programs that make symbols by class
// name (the app's window and mivra-tool render).

#include <string>

namespace mivra {

class DisplayObject;

// Registers the symbols of the display runtime, its components, the core and the screens.
void registerAllSymbols();

// Puts a symbol made by class name and placed on a stage into the state the controller
// would give it, with the shipped catalogue's texts in the current language (see
// prepareScreenPreview); false when nothing was done.
bool preparePreview(const std::string& className, DisplayObject& symbol);

}  // namespace mivra
