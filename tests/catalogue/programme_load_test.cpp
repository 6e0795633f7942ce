// Loading the catalogue: which file for which address, the tag test, the per-device copy,
// the status sequence, the language choice and the version rule.

#include <cctype>

#include "catalogue_fixture.h"
#include "platform/crypto_backend.h"

namespace mivra {
namespace {

using test::CatalogueTest;
using test::MiniCatalogue;
using Strings = std::vector<std::string>;

const std::string kAddress = "0A:1B:2C:3D:4E:5F";

// A stand-in server link: the digest of the catalogue store's own, the UPDATE flag, and
// what the store forwarded.
class StandInLink : public ServerLink {
public:
    std::string makeHash(const std::string& text) override {
        ++hashCalls;
        return platform::digest::base64Encode(platform::digest::md5Raw(text));
    }
    void setErrorStrings(ErrorStrings*) override {}
    void setAlert_mc(AlertSym*) override {}
    bool sentAdress(const std::string& address, const pugi::xml_document&, const std::string& text,
                    const std::string& rnd) override {
        sent = address + "|" + std::to_string(text.size()) + "|" + rnd;
        return true;
    }
    bool sendComplianceData(const std::string& record) override {
        compliance = record;
        return connected;
    }
    std::string getRandom() override { return "a1b2c3d4e"; }
    bool sendKeyData(const std::string& code) override {
        key = code;
        return connected;
    }
    bool updateAccepted() const override { return update; }
    void setUpdateAccepted(bool accepted) override { update = accepted; }
    bool aktiviereUpdate() override { return false; }
    void getOutXmlVersion(bool) override {}
    bool checkOutXmlSchemaVersion() override { return true; }
    bool neuInstallation() const override { return false; }
    void setNeuInstallation(bool) override {}
    void stop_callstringifyAndSent() override {}

    int hashCalls = 0;
    bool update = false;
    bool connected = true;
    std::string sent, compliance, key;
};

class ProgrammeLoadTest : public CatalogueTest {
protected:
    // Makes the store with a stand-in link; returns the link.
    StandInLink& initWithLink() {
        setServerLinkFactory([this](Programme&, const std::string&) {
            auto l = std::make_unique<StandInLink>();
            link = l.get();
            return l;
        });
        store().init("server.example");
        return *link;
    }
    StandInLink* link = nullptr;
};

TEST_F(ProgrammeLoadTest, FirstStartWritesTheNoDeviceCopyFromTheShippedFile) {
    StandInLink& l = initWithLink();
    store().startReadXMLFile(Programme::NO_DEVICE);
    runDue();

    const std::string copy = Paths::inStorage("000000000000_progs.bin");
    ASSERT_TRUE(files::exists(copy));
    EXPECT_EQ(readFile(copy), shippedText);  // byte for byte
    EXPECT_EQ(progStatuses(), (Strings{"INIT", "XMLLOADERROR", "XMLWRITEDEFAULT", "XMLLOADED", "CLOSED"}));
    EXPECT_EQ(reports, (Strings{"PROGRAMME/XML/XML geladen!"}));
    EXPECT_TRUE(errors.empty());
    EXPECT_GT(l.hashCalls, 0);  // the tag is tested with the link's digest
    EXPECT_EQ(store().progs_version, "1.3.0.2");
    EXPECT_EQ(store().progs_art, "Mivra_Default_Config");
    EXPECT_EQ(Stati::getInstance().semaphoreStatus(), Stati::DEF);
    EXPECT_EQ(store().loadedAddress(), Programme::NO_DEVICE);
    EXPECT_EQ(store().progsText(), shippedText);

    // The next start reads the copy: no fallback, no write.
    clearRecords();
    store().startReadXMLFile(Programme::NO_DEVICE);
    runDue();
    EXPECT_EQ(progStatuses(), (Strings{"XMLLOADED"}));
    EXPECT_EQ(reports, (Strings{"PROGRAMME/XML/XML geladen!"}));
}

TEST_F(ProgrammeLoadTest, CopyFileNameKeepsTheAddressCase) {
    EXPECT_EQ(Programme::copyFileName("0A:1B:2C:3D:4E:5F"), "0A1B2C3D4E5F_progs.bin");
    EXPECT_EQ(Programme::copyFileName("0a:1b:2c:3d:4e:5f"), "0a1b2c3d4e5f_progs.bin");
    EXPECT_EQ(Programme::copyFileName(Programme::NO_DEVICE), "000000000000_progs.bin");

    // A device connected for the first time gets its own copy, named as it was given.
    store().startReadXMLFile("aa:Bb:cc:DD:ee:FF");
    runDue();
    EXPECT_TRUE(files::exists(Paths::inStorage("aaBbccDDeeFF_progs.bin")));
    EXPECT_FALSE(files::exists(Paths::inStorage("AABBCCDDEEFF_progs.bin")));
    EXPECT_EQ(store().loadedAddress(), "aa:Bb:cc:DD:ee:FF");
}

TEST_F(ProgrammeLoadTest, AnAddressThatIsNoPlainFileNameReadsTheShippedFile) {
    store().startReadXMLFile("../../etc/x");
    runDue();
    EXPECT_EQ(store().loadedAddress(), Programme::NO_DEVICE);
    EXPECT_EQ(reports, (Strings{"PROGRAMME/XML/XML geladen!"}));
    EXPECT_EQ(progStatuses(), (Strings{"XMLLOADED"}));  // shipped file read directly, nothing written
}

TEST_F(ProgrammeLoadTest, EndOfLifeAndWrongSchemaReadTheShippedFileAndLeaveCopiesAlone) {
    for (int variant = 0; variant < 2; ++variant) {
        Stati::getInstance().setEol(variant == 0);
        Stati::getInstance().setCorrectxmlversion(variant == 0);
        clearRecords();
        store().startReadXMLFile(kAddress);
        runDue();
        EXPECT_FALSE(files::exists(Paths::inStorage("0A1B2C3D4E5F_progs.bin"))) << variant;
        EXPECT_EQ(store().loadedAddress(), Programme::NO_DEVICE);
        EXPECT_EQ(reports, (Strings{"PROGRAMME/XML/XML geladen!"}));
        // An accepted update is not written then.
        store().startWriteXML_strFile("<x/>");
        runDue();
        EXPECT_FALSE(files::exists(Paths::inStorage("000000000000_progs.bin")));
    }
}

TEST_F(ProgrammeLoadTest, ACopyWithOneByteChangedIsRejectedAndNothingIsReplaced) {
    store().setLanguage("EN");
    loadShipped();
    const std::string textBefore = store().progsText();
    const std::string labelBefore = store().getLabelByIndex(0);
    const int countBefore = store().programmeCount();
    ASSERT_EQ(labelBefore, "Sleep");

    MiniCatalogue mini;
    std::string changed = mini.text();
    const auto at = changed.find("<Dauer>20</Dauer>");
    ASSERT_NE(at, std::string::npos);
    changed[at + 7] = '3';  // 20 becomes 30 after the tag was made
    clearRecords();
    loadCopy(kAddress, changed);

    EXPECT_EQ(errors, (Strings{store().myError.getGuiText("Hash NOK progs.xml!")}));
    EXPECT_NE(errors.front(), "Hash NOK progs.xml!");  // the text, not the key
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(progStatuses().empty());  // progStatus keeps its value
    EXPECT_EQ(Stati::getInstance().progStatus(), Stati::XMLLOADED);
    EXPECT_EQ(store().progsText(), textBefore);
    EXPECT_EQ(store().programmeCount(), countBefore);
    EXPECT_EQ(store().getLabelByIndex(0), labelBefore);
    EXPECT_EQ(store().progs_version, "1.3.0.2");
    EXPECT_EQ(store().myError.getLanguage(), "EN");
    EXPECT_NE(store().giveButtonObj().find("schlaf_mc"), nullptr);
}

TEST_F(ProgrammeLoadTest, RefusedDocumentsTable) {
    MiniCatalogue mini;
    std::string emptyTag = mini.text();
    const auto open = emptyTag.find("<tag>") + 5;
    emptyTag.erase(open, emptyTag.find("</tag>") - open);
    std::string noHash = mini.text();
    noHash.erase(noHash.find("<hash>"), noHash.find("</hash>") + 7 - noHash.find("<hash>"));
    std::string wrongCase = mini.text();
    for (auto i = wrongCase.find("<tag>") + 5; i < wrongCase.find("</tag>"); ++i)
        if (std::isalpha(static_cast<unsigned char>(wrongCase[i]))) {
            wrongCase[i] = static_cast<char>(std::islower(static_cast<unsigned char>(wrongCase[i]))
                                                 ? std::toupper(static_cast<unsigned char>(wrongCase[i]))
                                                 : std::tolower(static_cast<unsigned char>(wrongCase[i])));
            break;
        }
    std::string lineEnding = mini.text();
    lineEnding.insert(lineEnding.rfind("</programme>"), "\r");

    struct Row {
        const char* name;
        std::string text;
        const char* status;  // "" when progStatus keeps its value
    };
    const std::vector<Row> rows = {
        {"not XML", "this is no catalogue at all", "XMLHASHNOK"},
        {"empty tag", emptyTag, "XMLHASHNOK"},
        {"no hash", noHash, "XMLHASHNOK"},
        {"tag in other letter case", wrongCase, ""},
        {"line ending added after the tag", lineEnding, ""},
    };
    for (const auto& row : rows) {
        // A fresh store each time: the fallback below only happens on a first load.
        Programme::resetInstance();
        Storage::clear();
        store().setEventParent(&controller);
        store().signal.add([this](const std::string& channel, const Value& record) {
            reports.push_back(channel + "/" + record.get("key").asText() + "/" + record.get("value").asText());
        });
        clearRecords();
        loadCopy(kAddress, row.text);
        EXPECT_EQ(errors, (Strings{"Hash NOK progs.xml!"})) << row.name;  // no texts yet: the key
        // Nothing was loaded before: the shipped catalogue takes the refused copy's place.
        EXPECT_EQ(reports, (Strings{"PROGRAMME/XML/XML geladen!"})) << row.name;
        const Strings statuses = progStatuses();
        ASSERT_FALSE(statuses.empty()) << row.name;
        if (row.status[0]) {
            EXPECT_EQ(statuses.front(), row.status) << row.name;
        }
        EXPECT_EQ(store().programmeCount(), 29) << row.name;
    }
}

TEST_F(ProgrammeLoadTest, MaskAndVersionLieOutsideTheCoveredText) {
    MiniCatalogue mini;
    std::string text = mini.text();
    text.replace(text.find("<mask>111</mask>"), 16, "<mask>000</mask>");
    text.replace(text.find("<nr>1.3.0.2</nr>"), 16, "<nr>9.9.9.9</nr>");
    loadCopy(kAddress, text);
    EXPECT_EQ(reports, (Strings{"PROGRAMME/XML/XML geladen!"}));
    EXPECT_EQ(store().progs_version, "9.9.9.9");
}

TEST_F(ProgrammeLoadTest, ReloadClearsTheTablesOfALargerCatalogue) {
    loadShipped();
    ASSERT_EQ(store().programmeCount(), 29);
    MiniCatalogue mini;
    loadCopy(kAddress, mini.text());
    EXPECT_EQ(store().programmeCount(), 3);
    EXPECT_EQ(store().getProgrammName(3), "ALPHA");
    EXPECT_EQ(store().getProgrammName(7), "ALPHA");
    EXPECT_EQ(store().getLabelByIndex(3), "");
    EXPECT_EQ(store().getProgValuesByIndex(3), Strings{});
    EXPECT_EQ(store().giveButtonObj().find("schlaf_mc"), nullptr);
    EXPECT_EQ(store().myError.getLanguages(), (Strings{"KEY", "GE", "EN"}));
    EXPECT_EQ(Stati::getInstance().sprachenBezeichner_arr(), (Strings{"KEY", "GE", "EN"}));
    EXPECT_EQ(Stati::getInstance().semaphoreStatus(), Stati::NOTDEF);
}

TEST_F(ProgrammeLoadTest, AnUnreadableShippedFileEndsTheLoadWithoutAFallbackLoop) {
    files::remove(Paths::inApp("progs.xml"));
    store().startReadXMLFile(kAddress);
    runDue();
    EXPECT_EQ(loop.pending(), 0u);
    EXPECT_EQ(progStatuses(), (Strings{"XMLLOADERROR", "XMLLOADERROR"}));
    EXPECT_EQ(reports, (Strings{"PROGRAMME/XML/XML unbrauchbar!"}));  // nothing to show the app with
    EXPECT_FALSE(store().loading());
    // Without an address the shipped file is the first read: one error, no fallback.
    clearRecords();
    store().startReadXMLFile();
    runDue();
    EXPECT_EQ(progStatuses(), (Strings{"XMLLOADERROR"}));
    EXPECT_FALSE(files::exists(Paths::inStorage("000000000000_progs.bin")));
}

TEST_F(ProgrammeLoadTest, OneLoadInFlightTheLatestRequestFollows) {
    MiniCatalogue mini;
    files::writeAtomically(Paths::inStorage(Programme::copyFileName(kAddress)), mini.text());
    store().startReadXMLFile();
    store().startReadXMLFile("11:11:11:11:11:11");  // waits, then is replaced by the next one
    store().startReadXMLFile(kAddress);
    runDue();
    EXPECT_EQ(reports, (Strings{"PROGRAMME/XML/XML geladen!", "PROGRAMME/XML/XML geladen!"}));
    EXPECT_EQ(store().loadedAddress(), kAddress);
    EXPECT_EQ(store().programmeCount(), 3);
    EXPECT_FALSE(files::exists(Paths::inStorage("111111111111_progs.bin")));
}

TEST_F(ProgrammeLoadTest, AnAcceptedUpdateIsWrittenAndReported) {
    StandInLink& l = initWithLink();
    MiniCatalogue mini;
    loadCopy(kAddress, mini.text());
    clearRecords();

    MiniCatalogue newer;
    newer.version = "1.4";
    l.update = true;
    store().startWriteXML_strFile(newer.text());
    EXPECT_TRUE(reports.empty());  // the write completes later
    runDue();
    EXPECT_EQ(readFile(Paths::inStorage("0A1B2C3D4E5F_progs.bin")), newer.text());
    EXPECT_EQ(progStatuses(), (Strings{"CLOSED"}));
    EXPECT_EQ(reports, (Strings{"PROGRAMME/XML/XMLpostUpdate"}));
    EXPECT_FALSE(l.update);
    EXPECT_FALSE(files::exists(Paths::inStorage("0A1B2C3D4E5F_progs.bin.tmp")));

    // Without the flag the write is only closed.
    clearRecords();
    store().startWriteXML_strFile(newer.text());
    runDue();
    EXPECT_EQ(progStatuses(), (Strings{"CLOSED"}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(ProgrammeLoadTest, AWriteErrorIsReportedAsTheIOErrorAndTheLoadStillCompletes) {
    // The storage directory cannot be made: a plain file stands where it should be.
    const std::string blocker = storageDir() + "/blocked";
    files::writeAtomically(blocker, "x");
    Paths::setStorageDir(blocker + "/sub");
    store().startReadXMLFile(kAddress);
    runDue();
    EXPECT_EQ(reports, (Strings{"PROGRAMME/XML/XML geladen!"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], store().myError.getGuiText("IOError XML schreiben!"));
    const auto statuses = progStatuses();
    EXPECT_EQ(statuses.back(), "XMLLOADED");  // never CLOSED
}

TEST_F(ProgrammeLoadTest, ErrorEventsBubbleToTheControllerAndCanBeCancelled) {
    struct Seen {
        bool bubbles, cancelable, prevented;
    };
    std::vector<Seen> seen;
    controller.addEventListener(meinSampleError::SAMPLE_ERROR, [&seen](Event& e) {
        e.preventDefault();
        seen.push_back({e.bubbles(), e.cancelable(), e.isDefaultPrevented()});
    });
    loadCopy(kAddress, "this is no catalogue at all");  // "Hash NOK progs.xml!"
    const std::string blocker = storageDir() + "/blocked";
    files::writeAtomically(blocker, "x");
    Paths::setStorageDir(blocker + "/sub");
    store().startReadXMLFile(kAddress);  // "IOError XML schreiben!"
    runDue();
    ASSERT_EQ(errors.size(), 2u);
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.bubbles);
        EXPECT_TRUE(s.cancelable);
        EXPECT_TRUE(s.prevented);
    }
}

TEST(ProgrammeVersionTest, VersionTestTable) {
    struct Row {
        const char* version;
        const char* reference;
        bool atMost;
    };
    const Row rows[] = {
        {"1.2", "1.2", true},     {"1.2.7", "1.2", true},  {"1.1.9", "1.2", true},  {"1.3.0.2", "1.2", false},
        {"2.0", "1.2", false},    {"1", "1.2", true},      {"1.10", "1.2", false},  {"0.9", "1.2", true},
        {"abc", "1.2", true},     {"", "1.2", true},       {"1.x", "1.2", true},    {"1.2", "1.3.0.2", true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Programme::testVersionXML(r.version, r.reference), r.atMost) << r.version << " vs " << r.reference;
}

TEST_F(ProgrammeLoadTest, OldNamingUpToVersionOnePointTwo) {
    MiniCatalogue mini;
    mini.version = "1.2.7";
    store().setLanguage("EN");
    loadCopy(kAddress, mini.text());
    EXPECT_TRUE(store().oldNaming());
    // Old naming: the label is the IconText of Label, the help the HilfeText of the name;
    // the catalogue has neither, so each shows its key.
    EXPECT_EQ(store().getLabelByIndex(0), "ALPHA_L");
    EXPECT_EQ(store().getHilfeTextByName("alpha_mc"), "ALPHA");
    mini.version = "1.3.0.2";
    loadCopy(kAddress, mini.text());
    EXPECT_FALSE(store().oldNaming());
    EXPECT_EQ(store().getLabelByIndex(0), "ALPHA EN");
    EXPECT_EQ(store().getHilfeTextByName("alpha_mc"), "ALPHA_L EN");
}

TEST_F(ProgrammeLoadTest, LanguageChoiceTable) {
    struct Row {
        const char* name;
        std::optional<std::string> stored;
        std::optional<std::string> system;
        std::string nation;
        bool withArtSprache;
        std::string chosen;
    };
    const std::vector<Row> rows = {
        {"stored language", "EN", "GE", "GE", true, "EN"},
        {"stored language the catalogue lacks", "FR", std::nullopt, "GE", true, "FR"},
        {"phone language", std::nullopt, "EN", "GE", true, "EN"},
        {"empty stored means none", "", "EN", "GE", true, "EN"},
        {"phone language the catalogue lacks: Nation", std::nullopt, "PH", "GE", true, "GE"},
        {"empty Nation: English", std::nullopt, "PH", "", true, "EN"},
        {"no artSprache: English", std::nullopt, std::nullopt, "GE", false, "EN"},
        {"KEY is no language", std::nullopt, "KEY", "GE", true, "GE"},
    };
    for (const auto& row : rows) {
        MiniCatalogue mini;
        mini.nation = row.nation;
        mini.withArtSprache = row.withArtSprache;
        store().setLanguage(row.stored);
        if (row.system) Stati::getInstance().setSystemsprache(*row.system);
        loadCopy(kAddress, mini.text());
        EXPECT_EQ(store().myError.getLanguage(), row.chosen) << row.name;
    }
    // A stored language the catalogue lacks shows every text as its key.
    store().setLanguage("FR");
    loadCopy(kAddress, MiniCatalogue().text());
    EXPECT_EQ(store().myError.getGuiText("min"), "min");
}

TEST_F(ProgrammeLoadTest, TextsAreAssignedToLanguagesByPosition) {
    MiniCatalogue mini;
    std::string text = mini.text();
    // The second text node lists EN before GE: its English text goes to German.
    const auto node = text.find("<knotenSprache art=\"IconText\"><KEY>ALPHA</KEY>");
    ASSERT_NE(node, std::string::npos);
    const std::string from = "<GE>ALPHA GE</GE><EN>ALPHA EN</EN>";
    text.replace(text.find(from, node), from.size(), "<EN>ALPHA EN</EN><GE>ALPHA GE</GE>");
    store().setLanguage("GE");
    loadCopy(kAddress, tagged(text));
    EXPECT_EQ(store().getLabelByIndex(0), "ALPHA EN");
}

TEST_F(ProgrammeLoadTest, LinkOperationsGoThroughTheStore) {
    StandInLink& l = initWithLink();
    loadShipped();
    EXPECT_FALSE(store().sentAdress("", "r"));
    EXPECT_FALSE(store().sentAdress(Programme::NO_DEVICE, "r"));
    EXPECT_TRUE(store().sentAdress(kAddress, "rnd"));
    EXPECT_EQ(l.sent, kAddress + "|" + std::to_string(shippedText.size()) + "|rnd");
    EXPECT_EQ(store().getRnd(), "a1b 2c3 d4e");
    EXPECT_TRUE(store().sendKeyData(store().getRnd()));
    EXPECT_EQ(l.key, "a1b2c3d4e");
    l.connected = false;
    EXPECT_FALSE(store().sendComplianceData("r/1"));
    EXPECT_EQ(l.compliance, "r/1");
}

TEST_F(ProgrammeLoadTest, WithoutALinkTheStoreWorksOffline) {
    store().init("server.example");
    EXPECT_EQ(store().mySocket(), nullptr);
    loadShipped();
    EXPECT_EQ(reports, (Strings{"PROGRAMME/XML/XML geladen!"}));
    EXPECT_FALSE(store().sendComplianceData("x"));
    EXPECT_FALSE(store().sendKeyData("abc def ghi"));
    EXPECT_EQ(store().getRnd(), "");
}

}  // namespace
}  // namespace mivra
