#pragma once
// The screens' and controls' drawn symbols.

namespace mivra {

// Registers every screen, control and programme icon symbol by its class name (a second
// call changes nothing).
void registerScreenSymbols();

}  // namespace mivra
