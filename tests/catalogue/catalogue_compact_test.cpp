// The compact form of the per-device copy: the shipped catalogue survives the round trip,
// and a copy written in it passes the store's own tag test when it is read back.

#include "catalogue/link_update.h"
#include "catalogue_fixture.h"

namespace mivra {
namespace {

using test::CatalogueTest;

TEST_F(CatalogueTest, TheShippedCatalogueRoundTripsThroughTheCompactForm) {
    pugi::xml_document doc;
    ASSERT_TRUE(link::parseCatalogue(shippedText, doc));
    const std::string compact = link::compactXml(doc);
    EXPECT_EQ(compact.rfind("<programme>", 0), 0u);  // no declaration
    EXPECT_EQ(compact.find(">\n  <"), std::string::npos);  // no added line breaks or indentation

    pugi::xml_document again;
    ASSERT_TRUE(link::parseCatalogue(compact, again));
    EXPECT_EQ(link::compactXml(again), compact);  // compact text serialises back unchanged

    // Texts, line breaks inside them, the mixed content of the steps and the escapes survive.
    const pugi::xml_node a = doc.document_element();
    const pugi::xml_node b = again.document_element();
    EXPECT_EQ(std::distance(a.children("programm").begin(), a.children("programm").end()),
              std::distance(b.children("programm").begin(), b.children("programm").end()));
    EXPECT_EQ(std::distance(b.children("knotenSprache").begin(), b.children("knotenSprache").end()), 200);
    EXPECT_NE(compact.find("Muskeln &amp; Gelenke"), std::string::npos);
}

TEST_F(CatalogueTest, ACompactUpdateWrittenAsTheCopyLoadsAgain) {
    // What the server does: a newer version of the catalogue, tagged over its compact form.
    pugi::xml_document doc;
    ASSERT_TRUE(link::parseCatalogue(shippedText, doc));
    doc.document_element().child("version").child("nr").text().set("1.4.0.0");
    doc.document_element().child("version").child("art").text().set("Mivra_Server_Config");
    link::setTag(doc, catalogue::digestOf(link::compactXml(doc)));
    const std::string update = link::compactXml(doc);
    EXPECT_EQ(catalogue::tagIn(update), catalogue::digestOf(update));

    const std::string address = "0A:1B:2C:3D:4E:5F";
    store().startReadXMLFile(address);
    runDue();
    store().startWriteXML_strFile(update);
    runDue();
    EXPECT_EQ(readFile(Paths::inStorage("0A1B2C3D4E5F_progs.bin")), update);

    clearRecords();
    store().startReadXMLFile(address);
    runDue();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(reports, (std::vector<std::string>{"PROGRAMME/XML/XML geladen!"}));
    EXPECT_EQ(store().progs_version, "1.4.0.0");
    EXPECT_EQ(Stati::getInstance().semaphoreStatus(), Stati::NOTDEF);
    EXPECT_EQ(store().programmeCount(), 29);
    EXPECT_TRUE(store().isSeqProgMitButName("vital_seq_mc"));
    EXPECT_EQ(store().getSequenceByIndex(store().getIndexByName("vital_seq_mc")).steps.size(), 24u);
}

TEST_F(CatalogueTest, WriteTagPutsTheRightTagIntoACatalogue) {
    std::string text = shippedText;
    const std::string right = catalogue::tagIn(text);
    ASSERT_EQ(right.size(), 24u);
    EXPECT_EQ(right, catalogue::digestOf(text));  // the committed file carries its right tag

    text.replace(text.find(right), right.size(), "AAAAAAAAAAAAAAAAAAAAAA==");
    EXPECT_NE(catalogue::tagIn(text), catalogue::digestOf(text));
    ASSERT_TRUE(catalogue::writeTag(text));
    EXPECT_EQ(text, shippedText);

    std::string empty = "<programme><hash><tag/></hash><x/></programme>";
    ASSERT_TRUE(catalogue::writeTag(empty));
    EXPECT_EQ(catalogue::tagIn(empty), catalogue::digestOf(empty));
    std::string none = "<programme><x/></programme>";
    EXPECT_FALSE(catalogue::writeTag(none));
}

}  // namespace
}  // namespace mivra
