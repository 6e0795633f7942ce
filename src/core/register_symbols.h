#pragma once
// The foundation's drawn symbols: the alert dialog and its three buttons.

#include <string>

namespace mivra {

class DisplayObject;

// Registers "alert_sym", "naviButtonOk_sym", "naviButtonCancel_sym" and
// "naviButtonNo_sym" (a second call changes nothing).
void registerCoreSymbols();

// For pictures of a symbol outside the app (mivra-tool render): puts a symbol of this
// library, as made by class name, into a state worth looking at. The alert dialog starts
// hidden and empty; here it is shown with a question and two buttons, labelled from the
// loaded text table in its current language (keys where none is loaded). Symbols that
// need nothing are left alone; returns whether anything was done.
bool prepareCorePreview(const std::string& className, DisplayObject& symbol);

}  // namespace mivra
