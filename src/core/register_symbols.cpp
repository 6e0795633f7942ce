#include "core/register_symbols.h"

#include "core/alert_sym.h"

namespace mivra {

void registerCoreSymbols() { registerAlertSymbols(); }

}  // namespace mivra
