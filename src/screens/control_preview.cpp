// Pictures of the menu and of the controls of a running programme, the scan and the
// small screens, as the controller would fill them (mivra-tool render).

#include "catalogue/programme.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/error_strings.h"
#include "screens/info_block_sym.h"
#include "screens/intensitaet.h"
#include "screens/kontakt_sym.h"
#include "screens/navy_sym.h"
#include "screens/new_navi_sym.h"
#include "screens/prnr_feedback_sym.h"
#include "screens/radar_sym.h"
#include "screens/register_symbols.h"
#include "screens/scroller_sym.h"
#include "screens/stepping_sym.h"
#include "screens/willkommen_sym.h"

namespace mivra {

namespace {
// A small symbol in the middle of the stage.
void centre(DisplayObject& o) {
    const QRectF b = o.bounds(o.parent());
    o.setPosition((480 - b.width()) / 2 - (b.left() - o.x()), (800 - b.height()) / 2 - (b.top() - o.y()));
}
}  // namespace

bool prepareControlPreview(const std::string& className, DisplayObject& symbol) {
    (void)className;
    auto& prog = Programme::getInstance();
    ErrorStrings* texts = &prog.getErrorStrings();

    if (auto* navi = dynamic_cast<newNavi_sym*>(&symbol)) {
        if (!loadPreviewCatalogue()) return false;
        navi->init(prog.getSeitenXmlList(), texts);
        navi->setVisible(true);
        navi->initInfoBlock(texts, {"Linux", "1.0.0", "1.0", "-", "-", prog.progs_version, prog.progs_art});
        return true;
    }
    if (auto* list = dynamic_cast<scroller_sym*>(&symbol)) {
        if (!loadPreviewCatalogue()) return false;
        list->init(prog.getSeitenXmlList(), menu::mainRows(), nullptr, texts, menu::kTextColor, menu::kMainList,
                   menu::kMainOffset);
        return true;
    }
    if (auto* bar = dynamic_cast<navy_sym*>(&symbol)) {
        // Page 5 of 10, at the foot of the stage where the controller puts it.
        bar->setnavyIndicator(5, 10);
        bar->setVisibility(true);
        bar->setY(800 - navy_sym::kHeight);
        return true;
    }
    if (auto* control = dynamic_cast<intensitaet*>(&symbol)) {
        // 60 %, the disc at its end size, in the middle of the stage.
        control->setIntensitaet(60);
        control->backIntensitaet_mc()->setScale(0.6);
        control->setPosition((480 - intensitaet::kWidth) / 2, 400 - intensitaet::kHeight / 2);
        return true;
    }
    if (auto* scan = dynamic_cast<radar_sym*>(&symbol)) {
        // A search under way, the pointer part-way round.
        if (!loadPreviewCatalogue()) return false;
        scan->setErrorStrings(texts);
        scan->startRadar();
        scan->radar_Scanseite()->gotoAndPlay(radar::kFrames / 6);
        return true;
    }
    if (auto* sweep = dynamic_cast<radar*>(&symbol)) {
        sweep->setPosition(240, 400);
        sweep->gotoAndPlay(radar::kFrames / 6);
        return true;
    }
    if (auto* overlay = dynamic_cast<stepping_sym*>(&symbol)) {
        // Step 3 of 8 of the first programme being written.
        if (!loadPreviewCatalogue()) return false;
        overlay->setRoot(nullptr, texts);
        auto& table = prog.giveButtonObj();
        if (!table.empty()) overlay->setColor(prog.getColorByName(table.begin()->first));
        overlay->startStepping(8);
        overlay->stepping(3);
        return true;
    }
    if (auto* panel = dynamic_cast<therapeuthenTan_sym*>(&symbol)) {
        // Opened with the server connected.
        if (!loadPreviewCatalogue()) return false;
        panel->setErrorStrings(texts);
        panel->setLabel(texts->getGuiText("Therapeuten Tan"));
        panel->connection(true);
        panel->setVisible(true);
        return true;
    }
    if (auto* page = dynamic_cast<kontakt_sym*>(&symbol)) {
        // The contact page as the information list opens it.
        if (!loadPreviewCatalogue()) return false;
        page->setLabel(texts->getGuiText("Kontakt Label"));
        page->setText(texts->getGuiText("Kontakt Basis"));
        page->setVisible(true);
        return true;
    }
    if (auto* offer = dynamic_cast<interessiert_sym*>(&symbol)) {
        if (!loadPreviewCatalogue()) return false;
        offer->setText("Interesse Mivra", texts);
        offer->setPosition((480 - interessiert_sym::kWidth) / 2, 400);
        return true;
    }
    if (auto* ok = dynamic_cast<weiter_btnCopy_sym*>(&symbol)) {
        if (!loadPreviewCatalogue()) return false;
        ok->label()->setText(texts->getGuiText("Weiter"));
        centre(*ok);
        return true;
    }
    if (auto* rows = dynamic_cast<newNaviListContainer_sym*>(&symbol)) {
        if (!loadPreviewCatalogue()) return false;
        rows->init(prog.getSeitenXmlList(), menu::mainRows(), nullptr, texts, menu::kTextColor, menu::kMainList,
                   menu::kMainOffset);
        rows->setY(scroller_sym::SCOLL_LIMIT_YMIN);
        return true;
    }
    if (dynamic_cast<zurSeite_sym*>(&symbol) || dynamic_cast<navyButton_sym*>(&symbol) ||
        dynamic_cast<info_btn*>(&symbol) || dynamic_cast<weiter_btn*>(&symbol)) {
        centre(symbol);
        return true;
    }
    if (auto* notice = dynamic_cast<prnrFeedback_sym*>(&symbol)) {
        // The first programme has just ended; silent (the tool plays nothing).
        if (!loadPreviewCatalogue()) return false;
        auto& table = prog.giveButtonObj();
        const std::string name = table.empty() ? std::string() : table.begin()->first;
        const std::string before = MySharedObject::getInstance().programmString();
        MySharedObject::getInstance().setProgrammString("1/" + prog.getLabelByName(name));
        notice->init(texts, false);
        MySharedObject::getInstance().setProgrammString(before);
        return true;
    }
    if (auto* web = dynamic_cast<willkommen_sym*>(&symbol)) {
        // The shop page, its view drawn by the platform over the screen's middle.
        if (!loadPreviewCatalogue()) return false;
        web->aktualTexte(texts);
        web->buttonsOn(Stati::WEBSEITE, "", {});
        return true;
    }
    return false;
}

}  // namespace mivra
