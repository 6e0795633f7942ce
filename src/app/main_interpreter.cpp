// The interpreter: every record the router does not settle, every string event that bubbles
// up to Main and the records Main makes itself. It takes one text from the record and
// tries six stages in a fixed order; every record passes through all six, and each word
// matches in one stage only. This file holds the entry, the order of the stages and the
// words of the catalogue, start page 2, the language and the quit question.
#include <functional>

#include "app/main.h"
#include "app/main_tags.h"
#include "catalogue/programme.h"
#include "catalogue/server_link.h"
#include "core/alert_sym.h"
#include "core/stati.h"
#include "platform/lifecycle.h"
#include "screens/first_pages.h"
#include "screens/image_holder_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/navy_sym.h"
#include "screens/new_navi_sym.h"
#include "screens/radar_sym.h"
#include "screens/small_controls.h"
#include "screens/willkommen_sym.h"
#include "service/service_sym.h"

namespace mivra {

namespace {
// What a stage compares: the text up to a separator, or the whole text.
std::string before(const std::string& text, char separator) { return text.substr(0, text.find(separator)); }

const std::string kUnusableCatalogueText =
    "The programme catalogue cannot be read. Please install the app again.";

}  // namespace

void Main::interpretStringEvent(const Value& record) {
    if (!record.isRecord()) return;
    std::string text, second;
    if (!record.get("deviceA").isUndefined()) {
        text = record.get("deviceA").get("value").toString();
        if (!record.get("deviceB").isUndefined()) second = record.get("deviceB").get("value").toString();
    } else if (!record.get("value").isUndefined()) {
        text = record.get("value").isText() ? record.get("value").asText() : record.get("value").toString();
    } else {
        text = record.get("data").isText() ? record.get("data").asText() : "";
    }
    trace(tags::kInterpret, text);
    stageStepping(text);
    stageWhole(text);
    runWholeWords(text);
    stageLanguage(before(text, '='));
    stagePageCatchUp();
    stageFirstWord(before(text, ' '));
    runFirstWords(text, record);
    settingsFirstWords(before(text, ' '));
    stageAnswer(before(before(text, ' '), ','), record);
}

// Stage 2: the whole text.
void Main::stageWhole(const std::string& text) {
    static const std::vector<std::pair<std::string, std::function<void(Main&)>>> kWords = {
        {Programme::XML_GELADEN, [](Main& m) { m.xmlGeladen(); }},
        {Programme::XML_POST_UPDATE, [](Main& m) { m.xmlPostUpdate(); }},
        {Programme::XML_UNUSABLE,
         [](Main& m) {
             // Nothing to show the app with: a fixed message, and the app stops there.
             m.trace(tags::kInterpret, Programme::XML_UNUSABLE);
             m.startLogo_mc->circleInCircle_mc()->setVisible(false);
             m.loading_mc->setOutText(kUnusableCatalogueText);
             m.loading_mc->setVisible(true);
         }},
        {Seite2_sym::kEntered,
         [](Main& m) {
             m.trace(tags::kInterpret, Seite2_sym::kEntered);
             m.startLogo_mc->seite2_mc()->setErrorStrings(m.myError);
         }},
        {service_sym::SCAN_GESTARTET,
         [](Main& m) {
             m.trace(tags::kInterpret, service_sym::SCAN_GESTARTET);
             m.scanVisibleFalse();
             m.loading_mc->setVisible(false);
             m.radar_mc->setVisible(true);
             m.radar_mc->startRadar();
             m.radar_mc->setTexte(m.gui(radar_sym::kTitleKey));
             m.service_mc->aktualisiereTexte();
         }},
        {service_sym::APP_ENDE,
         [](Main& m) {
             m.trace(tags::kInterpret, service_sym::APP_ENDE);
             platform::Lifecycle::instance().exit();
         }},
    };
    for (const auto& [word, action] : kWords)
        if (text == word) action(*this);
}

// Stage 3: the language, before the first "=" (a text without "=" is compared whole and
// so never matches "Sprache").
void Main::stageLanguage(const std::string& word) {
    static const std::string kSprache = LANGUAGE_PREFIX.substr(0, LANGUAGE_PREFIX.size() - 1);
    if (word != kSprache || !myError) return;
    loading_mc->setOutText(gui(LOADING_KEY));
    if (alert_mc) alert_mc->changeLanguage(myError);
}

// Stage 5: the first word.
void Main::stageFirstWord(const std::string& word) {
    if (word == ENDAPPOK) {
        soMain_mc->backupSO();
        trace(tags::kInterpret, "ENDAPPOK!!");
        downExit();
    } else if (word == ENDAPPCANCEL) {
        trace(tags::kInterpret, ENDAPPCANCEL);
        Stati::getInstance().setProgStatus(Stati::STOPOK);
        if (service_mc->visible()) service_mc->restoreSysIDinStatus();
        if (willkommen_mc && willkommen_mc->visible()) willkommen_mc->restoreWillkommenStatus();
    }
}

// ---- catalogue words

void Main::xmlGeladen() {
    trace(tags::kInterpret, Programme::XML_GELADEN);
    auto& stati = Stati::getInstance();
    myError = &meineProgramme->getErrorStrings();
    if (!stati.correctxmlversion()) {
        allButtonsInvisible();
        galleryVisibleFalse();
        newNavyVisibleFalse();
        navigationVisibleFalse();
        loading_mc->setVisible(false);
        reScanBut_mc->setVisible(false);
        // Asked for from the settings, the answer would stay hidden behind them: they close,
        // keeping what was chosen in them.
        soMain_mc->exitFunc();
        startLogo_mc->seite2_mc()->setErrorStrings(myError);
        startLogo_mc->seite2_mc()->setVisible(true);
        startLogo_mc->setVisible(true);
        return;
    }
    startLogo_mc->setAffirmation(myError, AFFIRMATION_KEY);
    if (soMain_mc->getDisclaimer()) {
        disclaimer_mc->setErrorStrings(myError);
        disclaimer_mc->init();
        disclaimer_mc->setVisible(true);
        setChildIndex(disclaimer_mc, numChildren() - 1);
        trace(tags::kInterpret, "Disclaimer True");
        if (auto* link = meineProgramme->mySocket()) link->setNeuInstallation(true);
        subscribe(disclaimer_mc->signal, disclaimer_mc);
    } else {
        trace(tags::kInterpret, "Disclaimer false");
        disclaimer_mc->setVisible(false);
        go(firstScan_bol);
    }
    fullVersionString();
    service_mc->setOS(osString_arr.empty() ? "" : osString_arr.front());
    const pugi::xml_node info = stati.device_XML();
    service_mc->setPhoneInfoXML({info.child_value("OS_NAME"), info.child_value("OS_VERSION"),
                                 info.child_value("PRODUCT_BRAND"), info.child_value("PRODUCT_MODEL")});
    loading_mc->setVisible(false);
    if (newNavi_mc) {
        newNavi_mc->init(meineProgramme->getSeitenXmlList(), myError);
        newNavi_mc->initInfoBlock(myError, version_arr);
    }
    if (!firstScan_bol && rssiTimer) rssiTimer->start();
    if (!firstScan_bol && gallery_items) gallery_items->blendeWeg();
    if (stati.socketStatus() == Stati::UPDATEOK) {
        stati.setSocketStatus(Stati::UPDATEOKBEST);
        showAlert(gui(UPDATE_OK_ALERT), true, false, false, "");
    }
}

void Main::xmlPostUpdate() {
    trace(tags::kInterpret, Programme::XML_POST_UPDATE);
    XMLPOSTUPDATE = true;
    loading_mc->setVisible(true);
    service_mc->setPendingMcVisibleFalse();
    meineProgramme->setLanguage(soMain_mc->getOnlyLanguage());
    meineProgramme->startReadXMLFile(soMain_mc->getAddress().value_or(Programme::NO_DEVICE));
}

}  // namespace mivra
