// The tables and queries: parameter rows, button table and page list, and the shipped
// catalogue's programmes, texts and error rows.

#include "catalogue_fixture.h"

namespace mivra {
namespace {

using test::CatalogueTest;
using test::MiniCatalogue;
using Strings = std::vector<std::string>;

// Runs the catalogue queries against a store that was only initialised, against the shipped
// catalogue, and against small catalogues that a test builds and alters itself. Shipped data is
// loaded by the fixture's constructor, while the small ones go through loadCopy after their fields
// or their text have been changed. Queries reach the data through store(), which builds the button
// table on demand and keeps it until it is renewed or dropped. Several queries also move the
// current programme number, so their order within a test matters.
const std::string kAddress = "0A:1B:2C:3D:4E:5F";

// Loads the catalogue in the constructor, so gtest, which makes a new fixture object for each
// test, repeats the load every time. English is set first, and the label checks rely on it until a
// test switches the language itself.
class ShippedCatalogueTest : public CatalogueTest {
protected:
    ShippedCatalogueTest() {
        store().setLanguage("EN");
        loadShipped();
    }
    // Finds a programme's number by a linear search over the names, so tests need not fix its
    // place in the catalogue. The first match wins.
    int prnr(const std::string& name) {
        for (int n = 0; n < store().programmeCount(); ++n)
            if (store().getProgrammName(n) == name) return n;
        // A non-fatal failure, because gtest's ASSERT macros need a function that returns void.
        // The test goes on with -1 as the number.
        ADD_FAILURE() << "no programme " << name;
        return -1;
    }
};

// The number is multiplied by the factor and split into four bytes, highest first: 77.6 times 10
// is 776, which is 3 * 256 + 8 and gives 0, 0, 3, 8. A negative number gives four zeros.
TEST(ProgrammeBytesTest, Make4BytesFromNumber) {
    struct Row {
        double number, factor;
        std::array<int, 4> bytes;
    };
    const Row rows[] = {
        {0.5, 10, {0, 0, 0, 5}},         {77.6, 10, {0, 0, 3, 8}},       {12000, 1, {0, 0, 46, 224}},
        {5, 10, {0, 0, 0, 50}},          {0, 10, {0, 0, 0, 0}},          {0x12345678, 1, {0x12, 0x34, 0x56, 0x78}},
        {0x1AABBCCDD, 1, {0xAA, 0xBB, 0xCC, 0xDD}},  // digits beyond the eighth are dropped
        {14.5, 10, {0, 0, 0, 145}},      {-3, 10, {0, 0, 0, 0}},
    };
    // The number is appended to the message because all rows share this one line, and a failure
    // would otherwise not tell which row it was.
    for (const auto& r : rows) EXPECT_EQ(Programme::make4BytesFromNumber(r.number, r.factor), r.bytes) << r.number;
}

// Both notations lead to the same integer: decimal 16777215 is 0xFFFFFF. Text that is no number
// yields 0, which a caller can't tell from a genuine 0.
TEST(ProgrammeBytesTest, ColoursInDecimalAndHexadecimal) {
    EXPECT_EQ(Programme::parseColor("0x0F766E"), 0x0F766Eu);
    EXPECT_EQ(Programme::parseColor("16777215"), 0xFFFFFFu);
    EXPECT_EQ(Programme::parseColor(""), 0u);
    EXPECT_EQ(Programme::parseColor("teal"), 0u);
}

// Only init() has run here, no load, so each query has to answer without a catalogue: built-in
// values for the known programme kinds, "NA" for references, empty text for names and labels.
// Index 40 shows that a high index is answered like index 0.
TEST_F(CatalogueTest, BeforeTheFirstLoadTheDefaultTableAnswers) {
    store().init("h");
    EXPECT_EQ(store().getProgValuesByIndex(Programme::RUSSIAN), (Strings{"1", "30", "77.6", "20", "x"}));
    EXPECT_EQ(store().getProgValuesByIndex(Programme::DC), (Strings{"3", "10", "5", "20", "x"}));
    EXPECT_EQ(store().getProgValuesByIndex(Programme::CL_4), (Strings{"0", "30", "0.5", "20", "x"}));
    EXPECT_TRUE(store().getMessEnableByIndex(0));
    EXPECT_TRUE(store().getFshowByIndex(0));
    EXPECT_EQ(store().getRefByIndex(0), "NA");
    EXPECT_EQ(store().getRefByIndex(40), "NA");
    EXPECT_EQ(store().getProgrammName(0), "");
    EXPECT_EQ(store().getLabelByIndex(0), "");
    EXPECT_FALSE(store().isSeqProgMitIndex(0));
    // No parameter rows yet: a zero row, and the number is still taken.
    EXPECT_EQ(store().getProgByIndex(2), ParameterRow{});
    EXPECT_EQ(store().aktuelleProgrammNr, 2);
}

TEST_F(ShippedCatalogueTest, ParameterRowsOfTheShippedProgrammes) {
    // Slot 4 is the amplitude, 5 to 8 hold ten times the frequency with the highest byte first, 9
    // is the duration in minutes and 10 the programme's own number. Here that reads 30, then 0.5
    // Hz as 5, then 20 minutes, then programme 0.
    const ParameterRow schlaf{5, 0, 0, 0, 30, 0, 0, 0, 5, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(store().getProgByName("schlaf_mc"), schlaf);
    // Looking a row up by name also makes that programme the current one.
    EXPECT_EQ(store().aktuelleProgrammNr, 0);

    const int ruecken = prnr("RUECKEN");
    const ParameterRow& row = store().getProgByIndex(ruecken);
    EXPECT_EQ((std::array<int, 6>{row[3], row[4], row[5], row[6], row[7], row[8]}),
              (std::array<int, 6>{0, 45, 0, 0, 3, 8}));  // 77.6 Hz
    EXPECT_EQ(row[9], 20);
    // The programme's own number is checked on this row because schlaf_mc is number 0, which looks
    // the same as a slot that was never filled.
    EXPECT_EQ(row[10], ruecken);

    const int dc = prnr("DC_AUSGLEICH");
    EXPECT_EQ(store().getProgByIndex(dc)[3], 3);  // direct current positive
}

// The query returns a reference into the store, so a write through it changes what later queries
// of the same programme see. Handing out a copy would lose the step count.
TEST_F(ShippedCatalogueTest, TheStoredRowIsHandedOutItself) {
    ParameterRow& row = store().getProgByName("vital_seq_mc");
    row[11] = 24;  // the connection screen writes the step count
    row[12] = 0;
    EXPECT_EQ(store().getProgByName("vital_seq_mc")[11], 24);
    // Comparing addresses proves it is the same object; equal contents would also pass for a copy.
    EXPECT_EQ(&store().getProgByName("vital_seq_mc"), &row);
}

// A programme for two devices names its partner in the reference, and one for a single device has
// "NA" there. Only the first half of the pair carries the two-device flag; the partner reports
// false.
TEST_F(ShippedCatalogueTest, TwoDeviceProgrammeAndItsReference) {
    EXPECT_TRUE(store().getIsDualChannelProgByName("ruecken_duo_mc"));
    EXPECT_EQ(store().getRefByName("ruecken_duo_mc"), "RUECKEN_DUO_B");
    EXPECT_FALSE(store().getIsDualChannelProgByName("schlaf_mc"));
    EXPECT_EQ(store().getRefByName("schlaf_mc"), "NA");

    const std::string partner = "ruecken_duo_b_mc";  // the reference in lower case with "_mc"
    ASSERT_NE(store().giveButtonObj().find(partner), nullptr);
    // Called for its side effect: the partner's number goes into aktuelleProgrammNr_B, apart from
    // the number of the first programme.
    store().getProgB_ByName(partner);
    EXPECT_EQ(store().aktuelleProgrammNr_B, prnr("RUECKEN_DUO_B"));
    EXPECT_FALSE(store().getIsDualChannelProgByName(partner));
    int twoDevice = 0;
    // Each bool adds 0 or 1 to the count. The check below is a lower bound, so further two-device
    // programmes in the catalogue don't break it.
    for (const auto& [name, rec] : store().giveButtonObj()) twoDevice += store().getIsDualChannelProgByName(name);
    EXPECT_GE(twoDevice, 3);
}

// Being a sequence and being automatic are separate answers: vital_seq_mc is only the first,
// tiefenruhe_mc is both, schlaf_mc is no sequence.
TEST_F(ShippedCatalogueTest, ProgrammesMadeOfSteps) {
    EXPECT_TRUE(store().isSeqProgMitButName("vital_seq_mc"));
    EXPECT_FALSE(store().isAutoProgMitButName("vital_seq_mc"));
    EXPECT_TRUE(store().isSeqProgMitButName("tiefenruhe_mc"));
    EXPECT_TRUE(store().isAutoProgMitButName("tiefenruhe_mc"));  // "2": sequence and automation
    EXPECT_FALSE(store().isSeqProgMitButName("schlaf_mc"));

    const CatalogueSequence seq = store().getSequenceByIndex(prnr("VITAL_SEQ"));
    // The declared count is the catalogue's own statement, while the size of steps is what was
    // really read. Both are compared with 24, and the size check is fatal because steps[0] is
    // accessed right after it.
    EXPECT_EQ(seq.declaredCount, 24);
    ASSERT_EQ(seq.steps.size(), 24u);
    EXPECT_EQ(seq.steps[0].D, 600);  // one minute in tenths of a second
    EXPECT_GT(seq.gesamtCrc, 0);
    EXPECT_EQ(store().getSequenceByIndex(prnr("THERAPIE_2")).steps.size(), 30u);
    // Asking a programme without steps for its sequence is allowed and gives an empty list.
    EXPECT_TRUE(store().getSequenceByIndex(0).steps.empty());
    // The duration of a sequence programme is the sum of its steps.
    EXPECT_EQ(store().getDauerByName("vital_seq_mc"), "24 min");
}

TEST_F(ShippedCatalogueTest, LabelsHelpTextsAndDurationInTheCurrentLanguage) {
    EXPECT_EQ(store().getLabelByName("schlaf_mc"), "Sleep");
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the text
    // starts with these words.
    EXPECT_EQ(store().getHilfeTextByName("schlaf_mc").rfind("Sleep: 20 minutes.", 0), 0u);
    // Set to another number first, so that the 0 checked below can only come from getDauerByName
    // moving the current programme.
    store().aktuelleProgrammNr = 5;
    EXPECT_EQ(store().getDauerByName("schlaf_mc"), "20 min");
    EXPECT_EQ(store().aktuelleProgrammNr, 0);
    store().myError.setLanguage("RU");
    EXPECT_EQ(store().getLabelByName("schlaf_mc"), "Сон");
    store().myError.setLanguage("ZH");
    EXPECT_EQ(store().getLabelByName("ruecken_mc"), "背部");
    // One past the last programme the label is empty, but the name query answers "SCHLAF" instead.
    // A loop over names therefore has to stop at programmeCount() and can't wait for an empty
    // name.
    EXPECT_EQ(store().getLabelByIndex(store().programmeCount()), "");
    EXPECT_EQ(store().getProgrammName(store().programmeCount()), "SCHLAF");
}

TEST_F(ShippedCatalogueTest, ButtonTablePagesAndMask) {
    const ButtonTable& table = store().giveButtonObj();
    // Every programme has a button; those of the hidden last page are left out.
    EXPECT_EQ(table.size(), 28u);
    EXPECT_EQ(table.find("schlaf_klassisch_mc"), nullptr);

    const ButtonRecord* b = table.find("ruecken_mc");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->SEITE, "3");
    EXPECT_EQ(b->PRNR, std::to_string(prnr("RUECKEN")));
    // PRNR, SEITE and X are kept as text in the record, so they are compared as strings here.
    EXPECT_EQ(b->X, "1005");  // no page removed before it: X unchanged
    EXPECT_EQ(b->hilfeDatei, "ruecken.png");
    EXPECT_EQ(store().getURLTextByName("ruecken_mc"), "ruecken.png");
    EXPECT_EQ(store().getColorByName("ruecken_mc"), Programme::parseColor(b->COLOR));
    EXPECT_DOUBLE_EQ(store().getAnimateByName("ruecken_mc"), 1.5);
    EXPECT_EQ(store().getColorByIndex(prnr("RUECKEN")), store().getColorByName("ruecken_mc"));

    const pugi::xml_node pages = store().getSeitenXmlList();
    EXPECT_STREQ(pages.name(), "seiten");
    EXPECT_EQ(std::distance(pages.children("seite").begin(), pages.children("seite").end()), 5);
    EXPECT_STREQ(pages.child_value("totalGalleryItems"), "5");
    EXPECT_EQ(store().getSeitenAliasByNumber("5"), "Therapeuten Programme");
    EXPECT_EQ(store().getSeitenAliasByNumber("6"), "");
    EXPECT_EQ(store().getSeitenBackcolorByNumber("1"), 0x0F766Eu);

    // The mask releases some buttons and withholds others, by each button's index.
    const std::string mask = store().progsXML.document_element().child_value("mask");
    // The mask has one place more than the table has entries, because a button's index counts the
    // hidden ones too. Looking a mask character up by position in the table instead of by index
    // would hit the wrong button.
    EXPECT_EQ(mask.size(), 29u);
    const ButtonRecord* withheld = table.find("therapie_1_mc");
    ASSERT_NE(withheld, nullptr);
    EXPECT_EQ(mask[static_cast<std::size_t>(withheld->index)], '0');
    EXPECT_EQ(mask[static_cast<std::size_t>(table.find("schlaf_mc")->index)], '1');

    // Every page and help picture that the catalogue names is shipped.
    for (pugi::xml_node s : store().progsXML.document_element().child("seiten").children("seite"))
        EXPECT_TRUE(files::exists(test::sourceDir() + "/assets/seiten/" + s.child_value("image"))) << s.child_value("image");
    for (const auto& [name, rec] : table)
        EXPECT_TRUE(files::exists(test::sourceDir() + "/assets/Hilfe/" + rec.hilfeDatei)) << rec.hilfeDatei;
}

TEST_F(ShippedCatalogueTest, FourteenLanguagesAndTheErrorRows) {
    // The first entry, KEY, is the column of lookup keys and not a language, so the list has
    // fifteen entries for fourteen languages.
    EXPECT_EQ(store().myError.getLanguages(),
              (Strings{"KEY", "GE", "EN", "ZH", "SK", "FR", "PT", "RO", "CH", "HR", "ES", "PL", "NL", "TR", "RU"}));
    // The rows whose place the controller reads as error numbers.
    const std::vector<std::pair<std::string, int>> rows = {
        {"GATT 133!", 8},
        {"Device war noch nie verbunden bei Close!", 12},
        {"Keine Verbindung zum Device bei write!", 25},
        {"Write Failed!", 30},
        {"Discriptor Write Fehler bei Characteristics Readnotify!", 38},
        {"Token Device --> Master", 81},
        {"Timeout Timer Single Prot!", 83},
        {"timeOutSeqPhase1Came!", 84},
        {"timeOutSeqPhase2Came!", 85},
        {"Encodierung Single Device-->Master!", 93},
        {"MAXRECONNECTS!", 94},
    };
    // An error number is the place of the key's row, so it has to be the same whichever language
    // is set. Inserting or moving a row in the catalogue shifts the numbers behind it.
    for (const char* lan : {"GE", "EN", "RU"}) {
        store().myError.setLanguage(lan);
        for (const auto& [key, row] : rows) EXPECT_EQ(store().myError.getErrorNumber(key), row) << key << " " << lan;
    }
    // Short texts in a few languages, and each language's own name.
    const std::vector<std::tuple<const char*, const char*, const char*>> texts = {
        {"GE", "Abbrechen", "Abbrechen"}, {"EN", "Abbrechen", "Cancel"}, {"FR", "Weiter", "Continuer"},
        {"ES", "Start", "Iniciar"},        {"RU", "Stop", "Стоп"},        {"GE", "RU", "Русский"},
        {"TR", "min", "dk"},
    };
    for (const auto& [lan, key, text] : texts) {
        store().myError.setLanguage(lan);
        EXPECT_EQ(store().myError.getGuiText(key), text) << lan << " " << key;
    }
}

// Two directions are covered. The first inner loop walks the catalogue's own rows and finds
// missing or empty translations; the second asks for fixed keys and so notices a row that was
// renamed or deleted, which the first can't see.
TEST_F(ShippedCatalogueTest, EveryTextHasATranslationInEveryLanguage) {
    // Keys that screens, alerts and the controller look up, a sample across the Parts.
    const Strings keys = {"App beenden?", "OK", "Cancel", "No", "Location Dienst aktivieren?", "Erlaube Update?",
                          "SOCKET_ERROR", "Update OK!", "update1", "update2", "Update Timeout", "StopSequenz",
                          "BattLoad!", "Dieses Programm erfordert 2 Mivras!", "firmwareXmlCheckFailed",
                          "2KFirmwareRequirementError", "TherapeutenHinweistext", "Hash NOK progs.xml!",
                          "IOError XML schreiben!", "ERROR MASTER", "Stoppe Stimulation!", "UpdateNN", "Loading Data",
                          "Update Data", "ProgLoad", "radarTitel", "läuft_seit", "min", "Hz", "uA", "Einstellungen Titel",
                          "Anwahl Sprache", "Therapeuten Tan", "Bedienungsanleitung", "Seite Entspannung",
                          "Therapeuten Programme", "GE", "RU"};
    const pugi::xml_node root = store().progsXML.document_element();
    for (const std::string& lan : store().myError.getLanguages()) {
        if (lan == "KEY") continue;
        // Has to come before the lookups, since Storage::getValue is given no language and returns
        // the texts of the one set last.
        store().myError.setLanguage(lan);
        for (pugi::xml_node k : root.children("knotenSprache")) {
            // Texts are read without the blanks at their ends: "Hz / " stands as "Hz /".
            std::string key = k.child_value("KEY");
            while (!key.empty() && key.back() == ' ') key.pop_back();
            const auto text = Storage::getValue(key, k.attribute("art").value());
            // Fatal, because the optional is dereferenced on the next line.
            ASSERT_TRUE(text.has_value()) << key;
            EXPECT_FALSE(text->empty()) << lan << " " << key;
        }
        for (const auto& key : keys) EXPECT_TRUE(Storage::getValue(key, "GuiText").has_value()) << lan << " " << key;
    }
}

// Page 2 is hidden, so beta_mc drops out and gamma_mc moves from page 3 to page 2, its X changing
// with it to 520. alpha_mc stands before the gap and keeps 60. The index stays 2, since it counts
// the buttons of the document and not those that were kept.
TEST_F(CatalogueTest, HiddenPagesMoveTheButtonsBehindThem) {
    MiniCatalogue mini;  // pages 1, 2, 3 with page 2 hidden
    loadCopy(kAddress, mini.text());
    const ButtonTable& table = store().giveButtonObj();
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.find("beta_mc"), nullptr);
    const ButtonRecord* gamma = table.find("gamma_mc");
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(gamma->SEITE, "2");
    EXPECT_EQ(gamma->X, "520");
    EXPECT_EQ(gamma->index, 2);
    EXPECT_EQ(table.find("alpha_mc")->X, "60");
    EXPECT_EQ(store().getSeitenAliasByNumber("2"), "P3");
    EXPECT_STREQ(store().getSeitenXmlList().child_value("totalGalleryItems"), "2");
    // The document itself is not renumbered.
    EXPECT_EQ(std::string(store().progsXML.document_element().child("seiten").last_child().child_value("nr")), "3");
    // A button whose programme number is beyond the catalogue's programmes.
    EXPECT_FALSE(store().isSeqProgMitButName("nobody_mc"));
    // An unknown button gives -1, which keeps it apart from programme 0.
    EXPECT_EQ(store().getIndexByName("nobody_mc"), -1);
}

// Four pages are kept, so a stated "12" is cut to 4, "3" stays 3, and an empty text counts as 0.
TEST_F(CatalogueTest, TotalGalleryItemsIsTheSmallerOfDocumentAndKeptPages) {
    struct Row {
        std::string total;
        const char* expected;
    };
    const Row rows[] = {{"12", "4"}, {"3", "3"}, {"", "0"}, {"4", "4"}};
    for (const auto& r : rows) {
        MiniCatalogue mini;
        mini.pages = {{true, "A"}, {true, "B"}, {true, "C"}, {true, "D"}};
        mini.totalGalleryItems = r.total;
        loadCopy(kAddress, mini.text());
        // renewButtonObj runs before the page list is read, so that the list belongs to this row's
        // catalogue. An empty table yields "", which equals none of the expected values and fails
        // the row.
        EXPECT_STREQ(store().renewButtonObj().empty() ? "" : store().getSeitenXmlList().child_value("totalGalleryItems"),
                     r.expected)
            << r.total;
    }
}

// Puts values that don't fit an int into many places of one catalogue. Each has to read as 0
// without disturbing the values beside it, and leave a trace line.
TEST_F(CatalogueTest, NumbersBeyondTheirIntegersCountAsAbsentAndAreTraced) {
    MiniCatalogue mini;
    mini.programmes = {{"ALPHA", "1e30"}, {"BETA", "77.6"}, {"GAMMA", "5"}};
    mini.buttons[1] = {"beta_mc", "1e30", "3", "60"};
    mini.totalGalleryItems = "1e30";
    std::string text = mini.text();
    // Changes the first occurrence only, which for amplitude, duration and colour belongs to
    // alpha. The ASSERT inside leaves just the lambda, so after a failed search the test carries
    // on with the text unchanged.
    const auto replaceFirst = [&text](const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replaceFirst("<Amplitude>30</Amplitude>", "<Amplitude>1e30</Amplitude>");
    replaceFirst("<Dauer>20</Dauer>", "<Dauer>-1e30</Dauer>");
    replaceFirst("<COLOR>0x0F766E</COLOR>", "<COLOR>99999999999</COLOR>");
    // The opening of the next element is part of the search text, so the match is the last
    // programme, number 2, although the earlier ones may end in the same reference.
    replaceFirst("<Ref>NA</Ref></programm>\n<artSprache",
                 "<Ref>NA</Ref><Sequenzheader>1<Sequenz>1e30<GesamtCRC>1e30</GesamtCRC><Step>0<M>1e30</M><S>0</S>"
                 "<I>80</I><F>5</F><D>2147483648</D></Step></Sequenz></Sequenzheader></programm>\n<artSprache");
    loadCopy(kAddress, tagged(text));
    ASSERT_EQ(store().programmeCount(), 3);

    const ParameterRow& alpha = store().getProgByIndex(0);
    EXPECT_EQ(alpha[4], 0);  // amplitude
    EXPECT_EQ((std::array<int, 4>{alpha[5], alpha[6], alpha[7], alpha[8]}), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(alpha[9], 0);  // duration
    EXPECT_EQ(store().getProgByIndex(1)[4], 30);  // its neighbours keep theirs
    EXPECT_EQ(store().getIndexByName("beta_mc"), 0);
    EXPECT_EQ(store().getColorByName("alpha_mc"), 0u);
    EXPECT_STREQ(store().getSeitenXmlList().child_value("totalGalleryItems"), "0");
    const CatalogueSequence seq = store().getSequenceByIndex(2);
    EXPECT_EQ(seq.declaredCount, 0);
    EXPECT_EQ(seq.gesamtCrc, 0);
    ASSERT_EQ(seq.steps.size(), 1u);
    EXPECT_EQ(seq.steps[0].M, 0);
    EXPECT_EQ(seq.steps[0].I, 80);
    // 2147483648 is one more than the largest signed 32-bit integer, so it reads as 0, while the
    // 80 in the same step is kept.
    EXPECT_EQ(seq.steps[0].D, 0);

    int traced = 0;
    // The comparison adds 1 for each matching line. The check below is a lower bound, so a value
    // that is read and traced more than once does no harm.
    for (const auto& line : traceLines) traced += line.find("Zahl ausserhalb des Bereichs") != std::string::npos;
    EXPECT_GE(traced, 9);
    // NaN passes the range check; of these two values only the one that is too large is refused.
    EXPECT_TRUE(Programme::frequencyInRange(std::nan(""), 10));
    EXPECT_FALSE(Programme::frequencyInRange(1e30, 10));
}

TEST_F(CatalogueTest, OnlyTheExactTextTrueKeepsAPage) {
    for (const char* visible : {"True", "1", "yes"}) {
        MiniCatalogue mini;
        std::string text = mini.text();
        const auto at = text.find("<visible>true</visible><nr>3</nr>");
        ASSERT_NE(at, std::string::npos);
        // 23 is the length of "<visible>true</visible>" (9 + 4 + 10), so the nr element behind it,
        // which made the search hit page 3, stays as it was.
        text.replace(at, 23, std::string("<visible>") + visible + "</visible>");
        loadCopy(kAddress, tagged(text));
        EXPECT_EQ(store().giveButtonObj().find("gamma_mc"), nullptr) << visible;
    }
}

// A name with a directory part is replaced by an empty one when it is read from the catalogue, and
// the neighbouring entries keep theirs. The two path helpers refuse such names as well,
// backslashes included, and return nullopt in place of a path.
TEST_F(CatalogueTest, PathNamesFromTheCatalogueMustBePlainFileNames) {
    MiniCatalogue mini;
    mini.buttons[0].hilfe = "../../secret.png";
    mini.pageImages = {"sub/dir.png", "", "ok.png"};
    loadCopy(kAddress, mini.text());
    EXPECT_EQ(store().getURLTextByName("alpha_mc"), "");
    EXPECT_EQ(store().giveButtonObj().find("gamma_mc")->hilfeDatei, "h.png");
    EXPECT_STREQ(store().getSeitenXmlList().first_element_by_path("seite").child_value("image"), "");
    EXPECT_EQ(Programme::helpPicturePath("../x.png"), std::nullopt);
    EXPECT_EQ(Programme::pagePicturePath("a\\b.png"), std::nullopt);
    EXPECT_EQ(Programme::pagePicturePath("seite_1.png"), Paths::inApp("seiten/seite_1.png"));
    EXPECT_EQ(Programme::helpPicturePath("knie.png"), Paths::inApp("Hilfe/knie.png"));
}

// Repeated calls return the same table, so the change to visible survives. Renewing reads the
// document again and loses it, and after buttonObjektNull() the next query that needs the table
// builds it.
TEST_F(CatalogueTest, TheButtonTableIsCachedUntilDropped) {
    MiniCatalogue mini;
    loadCopy(kAddress, mini.text());
    ButtonTable& first = store().giveButtonObj();
    first.find("alpha_mc")->visible = "false";  // the gallery rewrites it from the mask
    EXPECT_EQ(store().giveButtonObj().find("alpha_mc")->visible, "false");
    // The reference taken above is not used from here on, as the table it refers to may be
    // replaced.
    EXPECT_EQ(store().renewButtonObj().find("alpha_mc")->visible, "true");
    store().buttonObjektNull();
    EXPECT_FALSE(store().hasButtonObj());
    EXPECT_EQ(store().getIndexByName("gamma_mc"), 2);  // the next query builds it again
    EXPECT_TRUE(store().hasButtonObj());
}

}  // namespace
}  // namespace mivra
