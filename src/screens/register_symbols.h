#pragma once
// The screens' and controls' drawn symbols.

#include <memory>
#include <string>

namespace mivra {

class DisplayObject;

// Registers every screen, control and programme icon symbol by its class name (a second
// call changes nothing).
void registerScreenSymbols();

// For pictures of a screen outside the app (mivra-tool render): puts a symbol of this
// library, as made by class name and placed on a stage, into the state the controller
// would give it, from the shipped catalogue in the app directory in the current
// language (the gallery with its released buttons uncovered, the help dialog of the
// first programme, the settings dialog opened, the first pages with their texts).
// Symbols that need nothing are left alone; returns whether anything was done.
bool prepareScreenPreview(const std::string& className, DisplayObject& symbol);

// The same for the menu and the controls of a running programme, the scan and the small
// screens (control_preview.cpp).
bool prepareControlPreview(const std::string& className, DisplayObject& symbol);

// The backdrop a symbol of this library stands on in the app, for those pictures (see
// previewBackdrop in all_symbols.h); null for the stage's own background.
std::shared_ptr<DisplayObject> screenPreviewBackdrop(const std::string& className, const DisplayObject& symbol);

// Whether a symbol of this library is shown where it is made (see previewKeepsPlace).
bool screenPreviewKeepsPlace(const std::string& className);

// Whether a symbol of this library is see-through by design (see previewSeeThrough).
bool screenPreviewSeeThrough(const std::string& className);

// Loads the shipped catalogue from the app directory in the current language, so that
// every symbol of a picture shows its texts; false when there is none.
bool loadPreviewCatalogue();

}  // namespace mivra
