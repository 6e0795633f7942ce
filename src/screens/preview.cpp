/*
 * Fills a single symbol with sample content so that it can be shown on its own, and supplies the
 * ground to draw behind it. prepareScreenPreview tries the symbol's type with one dynamic_cast
 * after another; the first match fills the symbol and returns, so a derived class has to be tested
 * before its base. Branches that show programme data first load the shipped catalogue, and spin
 * keeps the event loop turning until the read is done. Settings, texts and colours come from the
 * shared Programme and MySharedObject instances, so what one preview loads or stores is still
 * there for the next. Without a catalogue the colour helpers fall back to art::kPrimary.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>

#include "catalogue/programme.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "runtime/display/art.h"
#include "runtime/display/components/check_box.h"
#include "runtime/display/components/panel.h"
#include "runtime/display/components/progress_bar.h"
#include "runtime/display/components/scroll_bar.h"
#include "runtime/display/components/text_area.h"
#include "runtime/display/graphics.h"
#include "runtime/display/stage.h"
#include "runtime/storage.h"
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
#include "screens/kvt_shared_object_sprite.h"
#include "screens/list_widgets.h"
#include "screens/register_symbols.h"
#include "screens/small_controls.h"
#include "screens/touchlist/touch_list.h"
#include "screens/touchlist/touch_list_item_renderer.h"

namespace mivra {

namespace {

// Lets the loop run its posted work (reads, picture loads) for up to `ms`, or until done.
template <typename Done>
void spin(int ms, Done done) {
    // The condition is tested before the clock, so work that is already done costs no wait. One
    // round may take up to 20 ms, so the limit can be overrun slightly. Nothing tells the caller
    // whether the work finished or the time ran out; it has to look at the state itself.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Loads the shipped catalogue in the language the run asked for; false when there is none.
bool loadCatalogue() {
    // A missing file ends the load before any of the shared state is touched. The language is set
    // before the read starts, so that it is in place while the file is being taken in.
    auto& prog = Programme::getInstance();
    if (!files::exists(Paths::inApp(Programme::SHIPPED_FILE))) return false;
    prog.setLanguage(MySharedObject::getInstance().language());
    prog.startReadXMLFile();
    spin(5000, [&] { return !prog.loading(); });
    // The programme count decides the result, not the loading flag. A file that was read but held
    // no programmes therefore counts as no catalogue.
    return prog.programmeCount() > 0;
}

// Gives the gallery's buttons their catalogue data, using the name of each button as the key. Only
// the label text depends on a record being found in the button table; the other values are looked
// up by name directly. The last two calls make the button react to presses.
void dressButtons(imageHolder_sym& gallery) {
    auto& prog = Programme::getInstance();
    for (const auto& b : gallery.buttons()) {
        const auto* rec = prog.giveButtonObj().find(b->name());
        if (rec) b->setLabelText(rec->BTNLABEL);
        // Entry 9 of the programme's values is multiplied by 60 for the ring: an entry of 20
        // becomes 1200, the figure the single ring gets in its own preview.
        b->dauer_mc()->setNull(60 * prog.getProgByName(b->name())[9]);
        b->dauer_mc()->setLabel(prog.getLabelByName(b->name()));
        b->setBackcolor(prog.getColorByName(b->name()));
        b->setAnimate(prog.getAnimateByName(b->name()));
        b->clickableTrue();
        b->enableButton();
    }
}

// Makes a button that is not put on any stage. It carries the name, colour and help texts of one
// programme to the help dialog, which takes a button as its source.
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

// The first gallery button of the shipped catalogue, whose colours the pictures use.
std::string firstButton() {
    // "First" means first in the table's own iteration order. An empty table gives an empty name,
    // which the callers must handle before they use it as a key.
    auto& table = Programme::getInstance().giveButtonObj();
    return table.empty() ? std::string() : table.begin()->first;
}

// The colour of the first programme (its disc, its help dialog, its running backdrop).
std::uint32_t programmeColour() {
    const std::string name = firstButton();
    return name.empty() ? art::kPrimary : Programme::getInstance().getColorByName(name);
}

// The colour of the first gallery page.
std::uint32_t pageColour() {
    // The loop returns in its first round, so it only picks the first "seite" element. With no
    // such element the body never runs and the default colour below is used.
    for (auto p : Programme::getInstance().getSeitenXmlList().children("seite"))
        return Programme::parseColor(p.child("backColor").text().as_string());
    return art::kPrimary;
}

// A long text of the catalogue, for the text controls' pictures.
std::string sampleText(ErrorStrings* texts) { return texts->getGuiText("seite2Basis"); }

// Stage means that no backdrop is made. Page and Panel fill the whole stage with the page's or the
// programme's colour, Disc puts a programme-coloured disc on the page colour, and Running uses a
// BackShape.
enum class Ground { Stage, Page, Disc, Running, Panel };

// Where each class stands in the app, where that is not the stage's own background.
Ground groundOf(const std::string& className) {
    // Built once, on the first call, and compared by exact class name. A class that is missing
    // here and is no icon symbol ends up on the plain stage, so a light symbol meant for a
    // coloured ground needs a row.
    static const std::vector<std::pair<std::string, Ground>> table = {
        {"designButton", Ground::Page},        {"dauer", Ground::Page},
        {"iconLoad_sym", Ground::Disc},        {"AB_sym", Ground::Disc},
        {"dynButton_sym", Ground::Running},    {"Start_btn_sym", Ground::Panel},
        {"Abbrechen_btn_sym", Ground::Panel},  {"weiterWeiss_btn_sym", Ground::Panel},
    };
    for (const auto& [name, ground] : table)
        if (name == className) return ground;
    // The icon symbols are recognised as a group, so a new one needs no row in the table.
    if (icons::isIconSymbol(className)) return Ground::Disc;
    return Ground::Stage;
}

}  // namespace

// Makes the file-local loader available to other files, with the same result: false when no
// programmes could be loaded.
bool loadPreviewCatalogue() { return loadCatalogue(); }

bool screenPreviewKeepsPlace(const std::string& className) {
    // The header is made at the top of the stage, where the app shows it.
    return className == "header_sym";
}

bool screenPreviewSeeThrough(const std::string& className) {
    // The menu's touch area only catches presses; the screens' ground is the stage's colour.
    return className == "textClickArea_sym" || className == "background_sym";
}

// Returns null when the stage's own background will do, so the caller must test the result. The
// colours come from the catalogue, which should be loaded beforehand if they are to be the real
// ones. The symbol is only measured, not changed.
std::shared_ptr<DisplayObject> screenPreviewBackdrop(const std::string& className, const DisplayObject& symbol) {
    auto ground = std::make_shared<Sprite>();
    auto& g = ground->graphics();
    switch (groundOf(className)) {
    case Ground::Stage:
        return nullptr;
    case Ground::Page:
        art::card(g, QRectF(0, 0, Stage::kWidth, Stage::kHeight), pageColour(), 0);
        break;
    case Ground::Panel:
        art::card(g, QRectF(0, 0, Stage::kWidth, Stage::kHeight), programmeColour(), 0);
        break;
    case Ground::Disc: {
        // The programme button's disc, as large as the icon's box.
        const QRectF b = symbol.bounds(symbol.parent());
        // The longer side sets the disc, so an oblong icon fits as well: a box of 60 by 40 gives a
        // radius of 60 / 2 + 8 = 38. The bounds are taken in the parent's coordinates, so the disc
        // is centred on the icon where it stands.
        const double side = std::max(b.width(), b.height());
        art::card(g, QRectF(0, 0, Stage::kWidth, Stage::kHeight), pageColour(), 0);
        art::disc(g, b.center().x(), b.center().y(), side / 2 + 8, programmeColour());
        break;
    }
    case Ground::Running: {
        // The running view lays the programme's colour behind its button, from the top 80.
        auto shape = std::make_shared<BackShape>();
        // This case returns the BackShape itself; the sprite made at the top stays empty and is
        // dropped.
        shape->draw(programmeColour(), 1, 80);
        return shape;
    }
    }
    return ground;
}

// Returns true once the symbol has its content. False means that the catalogue or a record it
// needs is missing, or that no branch knows the type. Branches without a loadCatalogue call work
// with whatever an earlier load has left in Programme.
bool prepareScreenPreview(const std::string& className, DisplayObject& symbol) {
    // The registry reads the stored settings through the same stored object (the settings
    // dialog hands it over in the app).
    Stati::getInstance().setSoStatus(MySharedObject::getInstance().SO());
    MySharedObject::getInstance().savedValue();
    auto& prog = Programme::getInstance();
    // Taken once, before any branch loads the catalogue, and handed to the symbols as a plain
    // pointer. The object belongs to the Programme instance and not to the symbol.
    ErrorStrings* texts = &prog.getErrorStrings();

    if (auto* gallery = dynamic_cast<imageHolder_sym*>(&symbol)) {
        if (!loadCatalogue()) return false;
        MySharedObject::getInstance().setModus(1);
        gallery->init();
        dressButtons(*gallery);
        gallery->blendeWeg();
        gallery->blendeAuf();
        // Waits up to a second for the pictures and stops as soon as each one is loaded; a gallery
        // without pictures is done at once. Running out of time is no failure: the preview is then
        // shown with the pictures that have arrived.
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
        // The table must hold an entry before begin() is dereferenced in the next step.
        if (table.empty()) return false;
        auto b = helpButtonFor(table.begin()->first);
        dialog->setAutoFlag(prog.isAutoProgMitButName(b->name()));
        dialog->setPlayFlag(false);
        dialog->setVisible(true);
        dialog->setErrorStrings(texts);
        dialog->setHilfeGivenMC(b, 0);
        dialog->setButtonsWeiter(false);
        // As with the gallery, a picture still pending after a second does not make the preview
        // fail.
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
        // The first programme running: enlarged in the middle, a quarter done, in contact.
        if (!loadCatalogue()) return false;
        const std::string name = firstButton();
        const auto* rec = prog.giveButtonObj().find(name);
        // An empty button table gives an empty name and so no record. The check has to come before
        // rec is used for the picture file and the label.
        if (!rec) return false;
        const std::uint32_t colour = prog.getColorByName(name);
        button->setName(name);
        button->init(rec->dateiName, 1);
        button->setFree();
        button->setBackcolor(colour);
        button->setLabelText(rec->BTNLABEL);
        button->setErrorStrings(texts);
        button->step_mc()->setVisible(prog.isAutoProgMitButName(name));
        button->dauer_mc()->setLabel(prog.getLabelByName(name));
        button->dauer_mc()->setMascColor(colour, 1);
        // The total is 1200 and the readings below pass 900, so the ring is set to the angle for
        // 900 / 1200, three quarters, which leaves the quarter already done.
        button->dauer_mc()->setNullStart(1200);
        // The same readings are given twice, so the second round already meets a previous one.
        for (int reading = 0; reading < 2; ++reading) {
            button->dauer_mc()->setDauer(dauer::angleFor(900, 1200), 0xFFFFFF, false);
            button->dauer_mc()->setFrequenz(77.6, 0, 40, true, false);
            button->dauer_mc()->setStrom(0, 0, false, false);
        }
        button->enableButton();
        button->enableButtonAni();
        return true;
    }
    if (auto* header = dynamic_cast<header_sym*>(&symbol)) {
        header->setVisible(true);
        // Fixed sample readings; the header needs neither the catalogue nor a connected device.
        header->showBattery(78);
        header->showWireless(-60);
        return true;
    }
    if (auto* info = dynamic_cast<InfoBlock_sym*>(&symbol)) {
        if (!loadCatalogue()) return false;
        // Channel and address go into the shared settings object, not into the block, so they stay
        // set for symbols prepared later in the same run.
        MySharedObject::getInstance().setKanal(1);
        MySharedObject::getInstance().setAddress("00:00:00:00:00:00");
        // The first five entries are fixed samples. The last two are read from Programme, which is
        // why the catalogue is loaded first.
        info->init({"Linux", "1.0.0", "1.0", "-", "-", prog.progs_version, prog.progs_art}, texts);
        info->setPosition(40, 120);
        info->setVisible(true);
        return true;
    }
    // Comes after the screens above and before the types below: a symbol accepted here never
    // reaches the later branches.
    if (prepareControlPreview(className, symbol)) return true;
    if (auto* button = dynamic_cast<designButton*>(&symbol)) {
        button->setLabelText(texts->getGuiText("Start"));
        return true;
    }
    if (auto* ring = dynamic_cast<dauer*>(&symbol)) {
        // A stopped programme: its label below the disc.
        ring->setErrorStrings(texts);
        ring->setNull(1200);
        const std::string name = firstButton();
        // This branch does not load the catalogue itself, so it has a fixed label for the case of
        // an empty button table.
        ring->setLabel(name.empty() ? "Schlaf" : prog.getLabelByName(name));
        return true;
    }
    if (auto* holder = dynamic_cast<iconLoad_sym*>(&symbol)) {
        const std::string name = firstButton();
        // The same fallback as for the ring, here with the name of an icon instead of a label.
        holder->getIcon(name.empty() ? "schlaf_mc" : name);
        return true;
    }
    if (auto* letters = dynamic_cast<AB_sym*>(&symbol)) {
        letters->init("A", "B", 0xFFFFFF, 0xFFFFFF, true);
        return true;
    }
    if (auto* shape = dynamic_cast<BackShape*>(&symbol)) {
        // Drawn with the same last two arguments as the running backdrop, but in the page's
        // colour.
        shape->draw(pageColour(), 1, 80);
        return true;
    }
    if (auto* wave = dynamic_cast<Welle_blau_sym*>(&symbol)) {
        wave->setColor(programmeColour());
        return true;
    }
    if (auto* loading = dynamic_cast<Loading_sym*>(&symbol)) {
        loading->setOutText(texts->getGuiText("Mivra verbinden?"));
        return true;
    }
    if (auto* scan = dynamic_cast<Scan_sym*>(&symbol)) {
        scan->setText("Neuen Mivra suchen?", texts);
        return true;
    }
    if (auto* hint = dynamic_cast<hinweis_sym*>(&symbol)) {
        hint->init(texts);
        return true;
    }
    if (auto* text = dynamic_cast<clearExt_sym*>(&symbol)) {
        text->setText("Update aktivieren", texts);
        return true;
    }
    // One base type covers several button classes, so the cast alone cannot tell which label fits;
    // className picks it.
    if (auto* labelled = dynamic_cast<screens::LabelButton*>(&symbol)) {
        // The drawn text buttons (search, store, Start, Abbrechen, Weiter): a label of theirs.
        static const std::vector<std::pair<std::string, std::string>> keys = {
            {"Abbrechen_btn_sym", "Abbrechen"}, {"weiterWeiss_btn_sym", "Weiter"},
            {"neuenMivraSuchen_sym", "Neuen Mivra suchen"}, {"eol_btn", "Weiter"}};
        // Stays in force for a class without a row above: "eol_btn" gets the text of "Weiter", an
        // unlisted name that of "Start".
        std::string key = "Start";
        for (const auto& [name, k] : keys)
            if (name == className) key = k;
        labelled->label()->setText(texts->getGuiText(key));
        return true;
    }
    if (auto* screen = dynamic_cast<config_sym*>(&symbol)) {
        if (!loadCatalogue()) return false;
        screen->setErrorStrings(texts);
        screen->aktualisiereFlags();
        return true;
    }
    if (auto* languages = dynamic_cast<myList_sym*>(&symbol)) {
        std::vector<std::string> names;
        const auto& all = texts->getLanguages();
        // Starts at 1 and so leaves out the first entry: three languages give two rows, and a
        // table with one entry or none gives an empty list.
        for (std::size_t i = 1; i < all.size(); ++i) names.push_back(texts->getGuiText(all[i]));
        languages->setData(names, texts->getLanguage());
        languages->select(0);
        return true;
    }
    if (auto* list = dynamic_cast<myList_config_sym*>(&symbol)) {
        std::vector<std::string> names;
        // Only the key is needed, since the label is looked up by name. An empty button table
        // simply gives an empty list.
        for (const auto& [key, rec] : prog.giveButtonObj()) names.push_back(prog.getLabelByName(key));
        list->setData(names);
        return true;
    }
    if (auto* letters = dynamic_cast<myList_filter_sym*>(&symbol)) {
        std::vector<std::string> names;
        for (const auto& [key, rec] : prog.giveButtonObj()) names.push_back(prog.getLabelByName(key));
        // Receives the programme labels, the same names the list above shows.
        letters->maskList(names);
        return true;
    }
    if (auto* list = dynamic_cast<TouchList*>(&symbol)) {
        TextFormat f(art::kFontRegular, 22, 0x999999);
        int i = 0;
        for (const auto& [key, rec] : prog.giveButtonObj()) {
            // Stops after six rows; a shorter table gives fewer. The counter i is both this limit
            // and the row's index, running from 0 to 5.
            if (i == 6) break;
            auto row = std::make_shared<TouchListItemRenderer>();
            row->createItem(65, list->listWidth(), f, i++, prog.getLabelByName(key), 15);
            list->addListItem(row);
        }
        return true;
    }
    if (auto* area = dynamic_cast<TextArea*>(&symbol)) {
        area->setText(sampleText(texts));
        return true;
    }
    if (auto* bar = dynamic_cast<ProgressBar*>(&symbol)) {
        bar->setProgress(40, 100);
        return true;
    }
    // The text is repeated three times to outgrow the field. The field starts at -320 and is 300
    // wide, so it ends 20 to the left of the bar, and it is as high as the bar. It is a child of
    // the bar and moves with it.
    if (auto* bar = dynamic_cast<ScrollBar*>(&symbol)) {
        // A bar beside the text it scrolls, which is longer than its field.
        auto field = art::label(sampleText(texts) + "\n" + sampleText(texts) + "\n" + sampleText(texts),
                                art::textFormat(art::kFontRegular, art::kBodySize, art::kText),
                                QRectF(-320, 0, 300, bar->height()), true);
        bar->addChild(field);
        bar->setScrollTarget(field);
        return true;
    }
    // The caption keeps 16 free on the left and right, hence the 32 taken off the width: a panel
    // 300 wide gives a field of 268.
    if (auto* panel = dynamic_cast<Panel*>(&symbol)) {
        // A card holds what is put on it: here a caption.
        panel->addChild(art::label(texts->getGuiText("Informationen"),
                                   art::textFormat(art::kFontMedium, art::kBodySize, art::kText),
                                   QRectF(16, 16, panel->width() - 32, 32)));
        return true;
    }
    if (auto* box = dynamic_cast<CheckBox*>(&symbol)) {
        box->setLabel(texts->getGuiText("Sound ausschalten"));
        box->setSelected(true);
        return true;
    }
    (void)className;
    // No branch matched, so the symbol has been given no sample content.
    return false;
}

}  // namespace mivra
