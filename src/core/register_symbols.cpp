#include "core/register_symbols.h"

#include "core/alert_sym.h"
#include "core/error_strings.h"

namespace mivra {

void registerCoreSymbols() { registerAlertSymbols(); }

bool prepareCorePreview(const std::string& className, DisplayObject& symbol) {
    auto* alert = dynamic_cast<alert_sym*>(&symbol);
    if (className != "alert_sym" || !alert) return false;
    ErrorStrings texts;
    alert->changeLanguage(&texts);
    alert->setText(texts.getGuiText("App beenden?"));
    alert->configAlertButtons(true, true, false);
    alert->setAlertNotificatonString("ENDAPPOK", "ENDAPPCANCEL", "");
    alert->show();
    return true;
}

}  // namespace mivra
