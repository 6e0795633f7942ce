#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include "catalogue/programme.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "runtime/storage.h"
#include "screens/config_sym.h"
#include "screens/dauer.h"
#include "screens/dyn_button_sym.h"
#include "screens/first_pages.h"
#include "screens/header_sym.h"
#include "screens/hilfe.h"
#include "screens/image_holder_sym.h"
#include "screens/info_block_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/register_symbols.h"

namespace mivra {

namespace {

// Lets the loop run its posted work (reads, picture loads) for up to `ms`, or until done.
template <typename Done>
void spin(int ms, Done done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Loads the shipped catalogue in the language the run asked for; false when there is none.
bool loadCatalogue() {
    auto& prog = Programme::getInstance();
    if (!files::exists(Paths::inApp(Programme::SHIPPED_FILE))) return false;
    prog.setLanguage(MySharedObject::getInstance().language());
    prog.startReadXMLFile();
    spin(5000, [&] { return !prog.loading(); });
    return prog.programmeCount() > 0;
}

void dressButtons(imageHolder_sym& gallery) {
    auto& prog = Programme::getInstance();
    for (const auto& b : gallery.buttons()) {
        const auto* rec = prog.giveButtonObj().find(b->name());
        if (rec) b->setLabelText(rec->BTNLABEL);
        b->dauer_mc()->setNull(60 * prog.getProgByName(b->name())[9]);
        b->dauer_mc()->setLabel(prog.getLabelByName(b->name()));
        b->setBackcolor(prog.getColorByName(b->name()));
        b->setAnimate(prog.getAnimateByName(b->name()));
        b->clickableTrue();
        b->enableButton();
    }
}

std::shared_ptr<dynButton_sym> helpButtonFor(const std::string& name) {
    auto& prog = Programme::getInstance();
    auto b = std::make_shared<dynButton_sym>();
    b->setName(name);
    b->setBackcolor(prog.getColorByName(name));
    b->hilfeText = prog.getHilfeTextByName(name);
    b->hilfeLabelText = prog.getLabelByName(name);
    b->hilfeURLString = prog.getURLTextByName(name);
    b->hilfeDauerString_txt = prog.getDauerByName(name);
    return b;
}

}  // namespace

bool loadPreviewCatalogue() { return loadCatalogue(); }

bool prepareScreenPreview(const std::string& className, DisplayObject& symbol) {
    // The registry reads the stored settings through the same stored object (the settings
    // dialog hands it over in the app).
    Stati::getInstance().setSoStatus(MySharedObject::getInstance().SO());
    MySharedObject::getInstance().savedValue();
    auto& prog = Programme::getInstance();
    ErrorStrings* texts = &prog.getErrorStrings();

    if (auto* gallery = dynamic_cast<imageHolder_sym*>(&symbol)) {
        if (!loadCatalogue()) return false;
        MySharedObject::getInstance().setModus(1);
        gallery->init();
        dressButtons(*gallery);
        gallery->blendeWeg();
        gallery->blendeAuf();
        spin(1000, [&] {
            for (const auto& p : gallery->pictures())
                if (!p->loaded()) return false;
            return true;
        });
        return true;
    }
    if (auto* dialog = dynamic_cast<hilfe*>(&symbol)) {
        if (!loadCatalogue()) return false;
        auto& table = prog.giveButtonObj();
        if (table.empty()) return false;
        auto b = helpButtonFor(table.begin()->first);
        dialog->setAutoFlag(prog.isAutoProgMitButName(b->name()));
        dialog->setPlayFlag(false);
        dialog->setVisible(true);
        dialog->setErrorStrings(texts);
        dialog->setHilfeGivenMC(b, 0);
        dialog->setButtonsWeiter(false);
        spin(1000, [&] { return !dialog->pendingPicture(); });
        return true;
    }
    if (auto* settings = dynamic_cast<kvtSharedObject_sprite*>(&symbol)) {
        if (!loadCatalogue()) return false;
        settings->setErrorStrings(texts);
        settings->openSODialog();
        return true;
    }
    if (auto* disclaimer = dynamic_cast<disclaimer_sym*>(&symbol)) {
        if (!loadCatalogue()) return false;
        disclaimer->setErrorStrings(texts);
        disclaimer->init();
        disclaimer->setVisible(true);
        return true;
    }
    if (auto* page = dynamic_cast<Seite2_sym*>(&symbol)) {
        if (!loadCatalogue()) return false;
        page->setErrorStrings(texts);
        return true;
    }
    if (auto* logo = dynamic_cast<StartLogo_sym*>(&symbol)) {
        if (!loadCatalogue()) return false;
        logo->setAffirmation(texts, "Frequenzen für Dein Leben");
        return true;
    }
    if (auto* button = dynamic_cast<dynButton_sym*>(&symbol)) {
        // A running programme: enlarged in the middle, a quarter done, in contact.
        button->setName("schlaf_mc");
        button->init("schlaf_mc", 1);
        button->setFree();
        button->setBackcolor(0x0F766E);
        button->setLabelText("S");
        button->dauer_mc()->setErrorStrings(texts);
        button->dauer_mc()->setLabel("Schlaf");
        button->dauer_mc()->setMascColor(0x0F766E, 1);
        button->dauer_mc()->setNullStart(1200);
        for (int reading = 0; reading < 2; ++reading) {
            button->dauer_mc()->setDauer(dauer::angleFor(900, 1200), 0xFFFFFF, false);
            button->dauer_mc()->setFrequenz(77.6, 0, 40, true, false);
            button->dauer_mc()->setStrom(0, 0, false, false);
        }
        button->enableButton();
        button->setPosition(button->Xmiddle, button->Ymiddle);
        button->setScale(button->vergroesserung);
        return true;
    }
    if (auto* header = dynamic_cast<header_sym*>(&symbol)) {
        header->setVisible(true);
        header->showBattery(78);
        header->showWireless(-60);
        return true;
    }
    if (auto* info = dynamic_cast<InfoBlock_sym*>(&symbol)) {
        if (!loadCatalogue()) return false;
        MySharedObject::getInstance().setKanal(1);
        MySharedObject::getInstance().setAddress("00:00:00:00:00:00");
        info->init({"Linux", "1.0.0", "1.0", "-", "-", prog.progs_version, prog.progs_art}, texts);
        info->setPosition(20, 120);
        info->setVisible(true);
        return true;
    }
    if (prepareControlPreview(className, symbol)) return true;
    (void)className;
    return false;
}

}  // namespace mivra
