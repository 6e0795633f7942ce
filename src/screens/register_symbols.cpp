/*
 * Enters the screen classes in the shared symbol registry, each under a name, so that a symbol can
 * be asked for by a string instead of its type. The function only fills the registry, and it has
 * to run before the first lookup of one of these names.
 */
#include "screens/register_symbols.h"

#include "runtime/display/symbols.h"
#include "screens/back_shape.h"
#include "screens/config_sym.h"
#include "screens/dauer.h"
#include "screens/dyn_button_sym.h"
#include "screens/first_pages.h"
#include "screens/header_sym.h"
#include "screens/hilfe.h"
#include "screens/icons.h"
#include "screens/image_holder_sym.h"
#include "screens/info_block_sym.h"
#include "screens/intensitaet.h"
#include "screens/kontakt_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/list_widgets.h"
#include "screens/navy_sym.h"
#include "screens/new_navi_sym.h"
#include "screens/prnr_feedback_sym.h"
#include "screens/radar_sym.h"
#include "screens/scroller_sym.h"
#include "screens/small_controls.h"
#include "screens/stepping_sym.h"
#include "screens/touchlist/touch_list.h"
#include "screens/willkommen_sym.h"

namespace mivra {

// The compiler does not check a name against its class, so a typing error here shows up only at a
// lookup. A new screen class needs its header above and a line here.
void registerScreenSymbols() {
    auto& r = SymbolRegistry::instance();
    r.add<battery_sym>("battery_sym");
    r.add<wireless_sym>("wireless_sym");
    // The preview code compares some class names as plain strings, this one to keep the header at
    // its place. Renaming such an entry means changing the string there too.
    r.add<header_sym>("header_sym");
    r.add<AB_sym>("AB_sym");
    r.add<BtnBack_sym>("BtnBack_sym");
    // The one entry whose name differs from its class: it is found as "exit", not as "exit_sym".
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
    r.add<clearExt_sym>("clearExt_sym");
    r.add<neuenMivraSuchen_sym>("neuenMivraSuchen_sym");
    r.add<myList_sym>("myList_sym");
    r.add<myList_config_sym>("myList_config_sym");
    r.add<myList_filter_sym>("myList_filter_sym");
    r.add<config_sym>("config_sym");
    r.add<kvtSharedObject_sprite>("kvtSharedObject_sprite");
    r.add<circle_in_circle_stage>("circle_in_circle_stage");
    // This name also picks the button's label in the preview; under another name it would get the
    // text of "Start".
    r.add<eol_btn>("eol_btn");
    r.add<hinweis_sym>("hinweis_sym");
    r.add<Seite2_sym>("Seite2_sym");
    r.add<disclaimer_sym>("disclaimer_sym");
    r.add<StartLogo_sym>("StartLogo_sym");
    r.add<imageHolder_sym>("imageHolder_sym");
    r.add<hilfe>("hilfe");
    r.add<Start_btn_sym>("Start_btn_sym");
    r.add<Abbrechen_btn_sym>("Abbrechen_btn_sym");
    r.add<weiterWeiss_btn_sym>("weiterWeiss_btn_sym");
    r.add<zurSeite_sym>("zurSeite_sym");
    r.add<newNaviListContainer_sym>("newNaviListContainer_sym");
    r.add<textClickArea_sym>("textClickArea_sym");
    r.add<scroller_sym>("scroller_sym");
    r.add<newNavi_sym>("newNavi_sym");
    r.add<navyButton_sym>("navyButton_sym");
    r.add<navy_sym>("navy_sym");
    r.add<intensitaet>("intensitaet");
    // Registered for use on its own. The radar inside radar_sym is made directly by its
    // constructor and does not depend on this entry.
    r.add<radar>("radar");
    r.add<radar_sym>("radar_sym");
    r.add<stepping_sym>("stepping_sym");
    r.add<therapeuthenTan_sym>("therapeuthenTan_sym");
    r.add<kontakt_sym>("kontakt_sym");
    r.add<interessiert_sym>("interessiert_sym");
    r.add<weiter_btn>("weiter_btn");
    r.add<weiter_btnCopy_sym>("weiter_btnCopy_sym");
    r.add<info_btn>("info_btn");
    r.add<background_sym>("background_sym");
    // Its constructor leaves it hidden, so a newly made one shows nothing until init is called or
    // it is made visible.
    r.add<prnrFeedback_sym>("prnrFeedback_sym");
    r.add<willkommen_sym>("willkommen_sym");
    // The icon symbols are entered by their own function, so a new icon is added there and not in
    // this list.
    icons::registerIconSymbols();
}

}  // namespace mivra
