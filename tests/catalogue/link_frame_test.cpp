// The server link's frame without a transport: record, compression, cipher state, and the
// rules a received catalogue is judged by.
#include "catalogue/link_frame.h"
#include "catalogue/link_update.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace mivra::link {
namespace {

const std::string kKey = "0123456789abcdef";
const std::string kVector = "fedcba9876543210";

TEST(LinkRecord, HasExactlyNameDatenZipInThatOrder) {
    EXPECT_EQ(recordJson("rnd", "12\"34", ""), R"({"name":"rnd","daten":"12\"34","zip":""})");
}

TEST(LinkRecord, ParsingRefusesWhatIsNoNamedRecord) {
    struct Row {
        const char* text;
        RecordError error;
    } rows[] = {
        {"not json", RecordError::NotJson},
        {"", RecordError::NotJson},
        {"{\"name\":\"x\"", RecordError::NotJson},
        {"[1,2]", RecordError::NotAnObject},
        {"\"text\"", RecordError::NotAnObject},
        {"{\"daten\":\"x\"}", RecordError::NoName},
        {"{\"name\":7}", RecordError::NoName},
        {"{\"name\":\"address\",\"update\":true}", RecordError::None},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        RecordError e = RecordError::None;
        EXPECT_EQ(parseRecord(r.text, &e).has_value(), r.error == RecordError::None);
        EXPECT_EQ(e, r.error);
    }
    std::string deep = "{\"name\":\"x\",\"daten\":";
    for (int i = 0; i < 100000; ++i) deep += "[";
    RecordError e = RecordError::None;
    EXPECT_FALSE(parseRecord(deep + std::string(100000, ']') + "}", &e));
    EXPECT_EQ(e, RecordError::TooDeep);
}

TEST(LinkRecord, MembersReadAsTextsAndFlags) {
    const Json r = Json::parse(R"({"name":"address","daten":"A","update":true,"n":1,"s":"true","z":null})");
    EXPECT_EQ(textMember(r, "daten"), "A");
    EXPECT_EQ(textMember(r, "n"), "1");
    EXPECT_EQ(textMember(r, "missing"), "");
    EXPECT_FALSE(hasMember(r, "z"));
    EXPECT_TRUE(flagMember(r, "update"));
    EXPECT_TRUE(flagMember(r, "s"));
    EXPECT_FALSE(flagMember(r, "n"));
}

TEST(LinkCompression, NonAsciiTextSurvivesTheRoundTripAndZipHoldsOnlyByteCodes) {
    const std::string text = "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 " +
                             std::string(2000, 'x') + "<programme/>";
    const std::string zip = komprimiere(text);
    ASSERT_FALSE(zip.empty());
    // Every character of the zip text has a code of 0 to 255: one or two UTF-8 bytes, the
    // lead byte of two no more than 0xC3.
    for (std::size_t i = 0; i < zip.size(); ++i) {
        const auto c = static_cast<unsigned char>(zip[i]);
        if (c < 0x80) continue;
        ASSERT_TRUE(c == 0xC2 || c == 0xC3) << i;
        ++i;
    }
    EXPECT_LT(charTextToBytes(zip).size(), text.size());
    const Expansion back = dekomprimiere(zip);
    EXPECT_EQ(back.status, Expansion::Status::Ok);
    EXPECT_EQ(back.text, text);
    // And through the JSON record, as it travels.
    const auto record = parseRecord(recordJson("devXml", "", zip));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(dekomprimiere(textMember(*record, "zip")).text, text);
}

TEST(LinkCompression, IsRawDeflateWithoutHeader) {
    // zlib would start with 0x78; raw DEFLATE of "a" is a fixed-Huffman final block.
    const std::string bytes = charTextToBytes(komprimiere("a"));
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(static_cast<unsigned char>(bytes[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]) & 0x07, 0x03);  // BFINAL, fixed codes
}

TEST(LinkCompression, FailureGivesTheBytesAndTheCapGivesNothing) {
    const Expansion bad = dekomprimiere("\x01\x02garbage");
    EXPECT_EQ(bad.status, Expansion::Status::Failed);
    EXPECT_EQ(bad.text, "\x01\x02garbage");

    const std::string zip = komprimiere(std::string(100000, 'z'));
    const Expansion capped = dekomprimiere(zip, 1000);
    EXPECT_EQ(capped.status, Expansion::Status::TooLarge);
    EXPECT_EQ(capped.text, "");
    EXPECT_EQ(dekomprimiere(zip, 100000).status, Expansion::Status::Ok);

    // A stream cut short is no expansion either.
    const std::string cut = zip.substr(0, zip.size() / 2);
    EXPECT_EQ(dekomprimiere(cut).status, Expansion::Status::Failed);
}

class LinkCipherTest : public test::VirtualClockTest {};

TEST_F(LinkCipherTest, EncryptsLikeTheCipherWrapperAndFollowsItsVector) {
    FrameCipher c(kKey, kVector);
    ASSERT_TRUE(c.valid());
    EXPECT_EQ(c.encrypt("abc"), "iKctK7bMB4Zy2AO4/A3fUg==");  // the wrapper's known vector
    const std::string cipher = c.encrypt(recordJson("rnd", "42", ""));
    EXPECT_EQ(c.decrypt(cipher).value_or(""), recordJson("rnd", "42", ""));
    c.setVector("ABCDEFGHIJKLMNOP");
    EXPECT_NE(c.decrypt(cipher).value_or(""), recordJson("rnd", "42", ""));
    EXPECT_FALSE(c.decrypt("not base64 !").has_value());
    EXPECT_FALSE(FrameCipher("short", kVector).valid());
    EXPECT_EQ(FrameCipher::makeHash("abc"), "kAFQmDzST7DWlj99KOF/cg==");
}

TEST(LinkVersions, FirstAndSecondRule) {
    struct Row {
        const char* received;
        const char* installed;
        bool newer;    // the installed one is older
        bool greater;  // some position greater
    } rows[] = {
        {"1.3.0.2", "1.3.0.2", false, false},
        {"1.3.0.1", "1.3.0.2", false, false},
        {"1.3", "1.3.0.2", false, false},
        {"1.4.0.0", "1.3.9.9", true, true},
        {"1.3.0.2.1", "1.3.0.2", true, false},
        {"2", "1.9", true, true},
        {"1.10", "1.9", true, true},
        {"1.x", "1.3", true, false},
        {"1..2", "1.0.1", true, true},
        {"", "1.3.0.2", false, false},
        {"1.3.0.2", "", true, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.received) + " vs " + r.installed);
        EXPECT_EQ(receivedIsNewer(r.received, r.installed), r.newer);
        EXPECT_EQ(receivedIsGreater(r.received, r.installed), r.greater);
    }
}

TEST(LinkCatalogue, CompactFormRoundTripsAndDropsLayout) {
    const std::string compact =
        "<programme><mask>101</mask><version><nr>1.4</nr></version><hash><tag>T</tag></hash>"
        "<programm name=\"A &amp; B\"><Dauer>5</Dauer><e/></programm><t>Gr\xC3\xBC\xC3\x9F\x65 &lt;x&gt;</t></programme>";
    pugi::xml_document doc;
    ASSERT_TRUE(parseCatalogue(compact, doc));
    EXPECT_EQ(compactXml(doc), compact);

    pugi::xml_document pretty;
    ASSERT_TRUE(parseCatalogue("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<programme>\n  <mask>1</mask>\n</programme>\n",
                               pretty));
    EXPECT_EQ(compactXml(pretty), "<programme><mask>1</mask></programme>");

    pugi::xml_document none;
    EXPECT_FALSE(parseCatalogue("", none));
    EXPECT_FALSE(parseCatalogue("<a><b></a>", none));

    // Elements nested beyond the bound are refused; at the bound they are taken.
    const auto nested = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += "<e>";
            close += "</e>";
        }
        return "<programme>" + open + "x" + close + "</programme>";
    };
    EXPECT_TRUE(parseCatalogue(nested(kMaxElementNesting - 1), none));
    EXPECT_FALSE(parseCatalogue(nested(kMaxElementNesting), none));
    EXPECT_FALSE(none.document_element());
    EXPECT_FALSE(parseCatalogue(nested(100000), none));
}

TEST(LinkCatalogue, EmptyElementsKeepTheFormTheyCameIn) {
    struct Row {
        const char* in;
        const char* out;  // nullptr: the same text
    } rows[] = {
        {"<programme><knotenSprache art=\"GuiText\"><KEY>k</KEY><GE></GE><EN/><FR></FR></knotenSprache></programme>",
         nullptr},
        {"<programme></programme>", nullptr},
        {"<programme><mask/><hash><tag></tag></hash><p>x<q></q>y<r/></p></programme>", nullptr},
        // Quoted attribute values may hold "/" and ">"; the writer's own quoting and blanks.
        {"<programme><a x=\"/>\"></a><c z=\"'\"></c><b y='a/'/><d k=\"v\" /></programme>",
         "<programme><a x=\"/>\"></a><c z=\"'\"></c><b y=\"a/\"/><d k=\"v\"/></programme>"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        pugi::xml_document doc;
        ASSERT_TRUE(parseCatalogue(r.in, doc));
        EXPECT_EQ(compactXml(doc), r.out ? r.out : r.in);
    }

    // An empty long-form element reads as an empty text, and changing its text works as usual.
    pugi::xml_document doc;
    ASSERT_TRUE(parseCatalogue("<programme><mask></mask><m/><hash><tag></tag></hash><GE></GE></programme>", doc));
    EXPECT_EQ(maskOf(doc), "");
    EXPECT_EQ(tagOf(doc), "");
    setMask(doc, "");
    setTag(doc, "T");
    EXPECT_EQ(compactXml(doc), "<programme><mask></mask><m/><hash><tag>T</tag></hash><GE></GE></programme>");

    // One form for the whole document, either way; an empty mask kept empty keeps its form.
    setEmptyForm(doc, EmptyForm::Short);
    setMask(doc, "");
    EXPECT_EQ(compactXml(doc), "<programme><mask/><m/><hash><tag>T</tag></hash><GE/></programme>");
    setEmptyForm(doc, EmptyForm::Long);
    EXPECT_EQ(compactXml(doc), "<programme><mask></mask><m></m><hash><tag>T</tag></hash><GE></GE></programme>");
}

TEST(LinkCatalogue, TheTagCoversWhatFollowsTheFirstHashEndOnly) {
    EXPECT_EQ(coveredText("<m>1</m><hash><tag>x</tag></hash><p/></programme>"), "<p/></programme>");
    EXPECT_EQ(coveredText("a</hash>b</hash>c"), "b");
    EXPECT_EQ(coveredText("no end"), "");

    pugi::xml_document doc;
    ASSERT_TRUE(parseCatalogue("<programme><mask>111</mask><hash><tag/></hash><p>x</p></programme>", doc));
    const std::string before = coveredText(compactXml(doc));
    setMask(doc, "010");
    setTag(doc, "TAG");
    EXPECT_EQ(coveredText(compactXml(doc)), before);
    EXPECT_EQ(maskOf(doc), "010");
    EXPECT_EQ(tagOf(doc), "TAG");
    EXPECT_EQ(charCount("\xC3\xBC" "ab"), 3u);
}

}  // namespace
}  // namespace mivra::link
