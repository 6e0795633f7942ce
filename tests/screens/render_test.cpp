// Every screen and control renders: made by class name, put on a stage, one tick, drawn
// into an image that is not blank. (The gallery and the ring draw only once filled; the
// gallery has its own case.)

#include <gtest/gtest.h>

#include "runtime/display/render.h"
#include "runtime/display/symbols.h"
#include "screens/image_holder_sym.h"
#include "screens/register_symbols.h"
#include "catalogue_fixture.h"

namespace mivra {
namespace {

class RenderTest : public test::CatalogueScreensTest {};

TEST_F(RenderTest, EveryScreenSymbolDrawsSomething) {
    registerScreenSymbols();
    Paths::setAppDir(appDir());
    const std::vector<std::string> names = {
        "hilfe", "kvtSharedObject_sprite", "config_sym", "StartLogo_sym", "Seite2_sym",
        "disclaimer_sym", "header_sym", "InfoBlock_sym", "dynButton_sym", "battery_sym", "wireless_sym",
        "AB_sym", "BtnBack_sym", "exit", "BleStop_btn", "Loading_sym", "Scan_sym", "Welle_blau_sym",
        "backHolder_sym", "schlaf_sym", "defaultIcon_sym", "circle_in_circle_stage", "eol_btn", "hinweis_sym",
        // (The menu, its lists and the scan text button show nothing before they are filled.)
        "zurSeite_sym", "navy_sym", "navyButton_sym", "intensitaet", "radar", "radar_sym",
        "stepping_sym", "therapeuthenTan_sym", "kontakt_sym", "weiter_btn", "weiter_btnCopy_sym", "info_btn",
        "prnrFeedback_sym", "willkommen_sym"};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto s = Stage::create();
        auto symbol = SymbolRegistry::instance().create(name);
        ASSERT_NE(symbol, nullptr);
        symbol->setPosition(100, 100);
        s->addChild(symbol);
        symbol->setVisible(true);
        s->tick();
        const QImage image = render::stage(*s, QSize(240, 400));
        ASSERT_FALSE(image.isNull());
        // Some pixel differs from the stage's background.
        const QRgb bg = image.pixel(0, 0);
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; y += 2)
            for (int x = 0; x < image.width() && !drawn; x += 2) drawn = image.pixel(x, y) != bg;
        EXPECT_TRUE(drawn);
    }
}

TEST_F(RenderTest, TheGalleryDrawsItsFirstPageInThePagesColour) {
    registerScreenSymbols();
    Paths::setAppDir(appDir());
    MySharedObject::getInstance().setLanguage("EN");
    auto s = Stage::create();
    auto gallery = SymbolRegistry::instance().create("imageHolder_sym");
    s->addChild(gallery);
    store().setLanguage(std::string("EN"));
    store().startReadXMLFile();
    for (int i = 0; i < 100 && store().loading(); ++i) advance(10);
    auto* g = dynamic_cast<imageHolder_sym*>(gallery.get());
    ASSERT_NE(g, nullptr);
    g->init();
    g->blendeWeg();
    g->blendeAuf();
    s->tick();
    const QImage image = render::stage(*s);
    // The first page's colour fills the page under its wave.
    const QColor page = QColor(image.pixel(20, 300));
    EXPECT_EQ(page.rgb() & 0xFFFFFF, Programme::parseColor("0x0F766E"));
}

}  // namespace
}  // namespace mivra
