#pragma once
// The foundation's drawn symbols: the alert dialog and its three buttons.

namespace mivra {

// Registers "alert_sym", "naviButtonOk_sym", "naviButtonCancel_sym" and
// "naviButtonNo_sym" (a second call changes nothing).
void registerCoreSymbols();

}  // namespace mivra
