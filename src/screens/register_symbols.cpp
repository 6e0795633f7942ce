#include "screens/register_symbols.h"

#include "runtime/display/symbols.h"
#include "screens/back_shape.h"
#include "screens/dauer.h"
#include "screens/dyn_button_sym.h"
#include "screens/header_sym.h"
#include "screens/icons.h"
#include "screens/info_block_sym.h"
#include "screens/small_controls.h"
#include "screens/touchlist/touch_list.h"

namespace mivra {

void registerScreenSymbols() {
    auto& r = SymbolRegistry::instance();
    r.add<battery_sym>("battery_sym");
    r.add<wireless_sym>("wireless_sym");
    r.add<header_sym>("header_sym");
    r.add<AB_sym>("AB_sym");
    r.add<BtnBack_sym>("BtnBack_sym");
    r.add<exit_sym>("exit");
    r.add<BleStop_btn>("BleStop_btn");
    r.add<Loading_sym>("Loading_sym");
    r.add<Scan_sym>("Scan_sym");
    r.add<Welle_blau_sym>("Welle_blau_sym");
    r.add<backHolder_sym>("backHolder_sym");
    r.add<dauer>("dauer");
    r.add<InfoBlock_sym>("InfoBlock_sym");
    r.add<BackShape>("BackShape");
    r.add<iconLoad_sym>("iconLoad_sym");
    r.add<designButton>("designButton");
    r.add<dynButton_sym>("dynButton_sym");
    r.add<TouchList>("TouchList");
    icons::registerIconSymbols();
}

}  // namespace mivra
