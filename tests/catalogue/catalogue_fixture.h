#pragma once
// A fixture for the catalogue store's tests: fresh singletons and text table, the shipped
// catalogue copied into the test's app directory, the store's reports and progStatus
// changes recorded, and helpers for small catalogues with a right tag.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue_tag.h"
#include "catalogue/programme.h"
#include "catalogue/server_link.h"
#include "core/app_events.h"
#include "core/error_strings.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "runtime/storage.h"
#include "support/fixtures.h"

namespace mivra::test {

// Stands in for the controller: the node the store's error events rise to.
class EventSink : public EventDispatcher {};

class CatalogueTest : public VirtualClockTest {
protected:
    CatalogueTest() {
        UserTrace::resetInstance();
        Stati::resetInstance();
        Programme::resetInstance();
        setServerLinkFactory({});
        Storage::clear();
        Storage::setLanguage("");
        UserTrace::getInstance().setConsole(true);
        UserTrace::getInstance().setConsoleSink([this](const std::string& line) { traceLines.push_back(line); });
        Stati::getInstance().setShowStati(true);
        shippedText = readFile(sourceDir() + "/assets/progs.xml");
        files::writeAtomically(Paths::inApp("progs.xml"), shippedText);
        store().setEventParent(&controller);
        controller.addEventListener(meinSampleError::SAMPLE_ERROR, [this](Event& e) {
            errors.push_back(static_cast<meinSampleError&>(e).data);
        });
        store().signal.add([this](const std::string& channel, const Value& record) {
            reports.push_back(channel + "/" + record.get("key").asText() + "/" + record.get("value").asText());
        });
    }
    ~CatalogueTest() override {
        Programme::resetInstance();
        setServerLinkFactory({});
        Stati::resetInstance();
        Storage::clear();
        Storage::setLanguage("");
        UserTrace::resetInstance();
    }

    static Programme& store() { return Programme::getInstance(); }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The progStatus values set so far, in order.
    std::vector<std::string> progStatuses() const {
        const std::string mark = "Status Wechsel: ProgStat:";
        std::vector<std::string> out;
        for (const auto& line : traceLines) {
            const auto at = line.find(mark);
            if (at != std::string::npos) out.push_back(line.substr(at + mark.size()));
        }
        return out;
    }
    void clearRecords() {
        traceLines.clear();
        errors.clear();
        reports.clear();
    }

    // Loads a catalogue text as the per-device copy of an address and runs the load.
    void loadCopy(const std::string& address, const std::string& text) {
        files::writeAtomically(Paths::inStorage(Programme::copyFileName(address)), text);
        store().startReadXMLFile(address);
        runDue();
    }
    void loadShipped() {
        store().startReadXMLFile();
        runDue();
    }

    static std::string tagged(std::string text) {
        EXPECT_TRUE(catalogue::writeTag(text));
        return text;
    }

    EventSink controller;
    std::string shippedText;
    std::vector<std::string> traceLines;
    std::vector<std::string> errors;
    std::vector<std::string> reports;
};

// A small catalogue in the document's form. Pages: list of (visible, alias); buttons:
// (name, PRNR, SEITE, X); programmes: names with their frequency.
struct MiniCatalogue {
    std::string version = "1.3.0.2";
    std::string art = "Test_Config";
    std::string mask = "111";
    std::string nation = "GE";
    bool withArtSprache = true;
    std::string totalGalleryItems = "3";
    std::vector<std::pair<std::string, std::string>> programmes = {{"ALPHA", "0.5"}, {"BETA", "77.6"}, {"GAMMA", "5"}};
    std::vector<std::pair<bool, std::string>> pages = {{true, "P1"}, {false, "P2"}, {true, "P3"}};
    struct Button {
        std::string name, prnr, seite, x, hilfe = "h.png";
    };
    std::vector<Button> buttons = {{"alpha_mc", "0", "1", "60"}, {"beta_mc", "1", "2", "540"}, {"gamma_mc", "2", "3", "1000"}};
    std::vector<std::string> langs = {"GE", "EN"};
    std::vector<std::string> pageImages;  // per page; "" gives "p<n>.png"

    std::string text() const {
        std::string t = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<programme>\n<mask>" + mask + "</mask>\n";
        t += "<version><nr>" + version + "</nr><art>" + art + "</art></version>\n<hash><tag></tag></hash>\n";
        for (const auto& [name, freq] : programmes)
            t += "<programm name=\"" + name + "\"><Stromform>1</Stromform><Amplitude>30</Amplitude><Frequenz>" + freq +
                 "</Frequenz><Dauer>20</Dauer><Label>" + name + "_L</Label><Mess>1</Mess><Fshow>1</Fshow>"
                 "<Typ>1K</Typ><Ref>NA</Ref></programm>\n";
        if (withArtSprache) t += "<artSprache name=\"Language\"><Nation>" + nation + "</Nation></artSprache>\n";
        auto node = [&](const std::string& art, const std::string& key) {
            std::string n = "<knotenSprache art=\"" + art + "\"><KEY>" + key + "</KEY>";
            for (const auto& l : langs) n += "<" + l + ">" + key + " " + l + "</" + l + ">";
            return n + "</knotenSprache>\n";
        };
        t += node("GuiText", "min");
        for (const auto& [name, freq] : programmes) t += node("IconText", name) + node("HilfeText", name + "_L");
        t += "<seiten><totalGalleryItems>" + totalGalleryItems + "</totalGalleryItems>\n";
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::string img = i < pageImages.size() && !pageImages[i].empty() ? pageImages[i]
                                                                                    : "p" + std::to_string(i + 1) + ".png";
            t += "<seite><alias>" + pages[i].second + "</alias><visible>" + (pages[i].first ? "true" : "false") +
                 "</visible><nr>" + std::to_string(i + 1) + "</nr><backColor>0x00FF00</backColor><image>" + img +
                 "</image><imageX>0</imageX><imageY>0</imageY><aliasY>40</aliasY><aliasSize>28</aliasSize></seite>\n";
        }
        t += "</seiten>\n";
        for (const auto& b : buttons)
            t += "<button><buttonName>" + b.name + "</buttonName><PRNR>" + b.prnr + "</PRNR><SEITE>" + b.seite +
                 "</SEITE><BTNLABEL>L</BTNLABEL><COLOR>0x0F766E</COLOR><ANIMATE>2.5</ANIMATE><SYMBOL>s</SYMBOL><X>" +
                 b.x + "</X><Y>100</Y><WIDTH>150</WIDTH><HEIGHT>150</HEIGHT><visible>true</visible><dateiName>" +
                 b.name + "</dateiName><hilfeDatei>" + b.hilfe + "</hilfeDatei></button>\n";
        t += "</programme>\n";
        std::string out = t;
        catalogue::writeTag(out);
        return out;
    }
};

}  // namespace mivra::test
