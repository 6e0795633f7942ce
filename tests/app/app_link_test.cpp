// The app link taken apart: its grammar, the decoding of names and callbacks, the origin
// kept for the run's record, and which links make a start pending.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/small_extensions.h"

namespace mivra::test {
namespace {

TEST(AppLinkGrammar, SplitsSchemePathAndQueryAtTheirFirstSeparators) {
    struct Case {
        const char* link;
        const char* scheme;
        const char* path;
        const char* query;  // nullptr: none
    } cases[] = {
        {"zuravodevirezu://Schlaf%20gut", "zuravodevirezu", "Schlaf%20gut", nullptr},
        {"zuravodevirezu://a?origin=x&devicetype=", "zuravodevirezu", "a", "origin=x&devicetype="},
        // A plain callback address is cut at its own "://"; a second "?" and all after it go.
        {"zuravodevirezu://a?callback=https://x.org/b", "zuravodevirezu", "a", "callback=https"},
        {"zuravodevirezu://a?x=1?y=2", "zuravodevirezu", "a", "x=1"},
        {"no-scheme-here", "no-scheme-here", "", nullptr},
    };
    for (const auto& c : cases) {
        const auto parts = Main::splitLink(c.link);
        EXPECT_EQ(parts.scheme, c.scheme) << c.link;
        EXPECT_EQ(parts.path, c.path) << c.link;
        EXPECT_EQ(parts.query.has_value(), c.query != nullptr) << c.link;
        if (c.query && parts.query) {
            EXPECT_EQ(*parts.query, c.query) << c.link;
        }
    }
}

TEST(AppLinkGrammar, DecodesNamesWithoutDotsOrBlanksAndCallbacksWithTheirDots) {
    struct Case {
        const char* text;
        bool keepDots;
        const char* decoded;
    } cases[] = {
        {"Schlaf%20gut", false, "Schlaf_gut"},  // an upper-case blank code is "_"
        {"Schlaf%20gut", true, "Schlaf_gut"},
        {"Schlaf gut", false, "Schlaf_gut"},
        {"V1.2", false, "V12"},
        {"V1.2", true, "V1.2"},
        {"%2541", false, "A"},  // "%25" leaves a percent sign that decodes with the next digits
        {"name%25", false, ""},  // a lone percent sign left: malformed
        {"%zz", false, ""},
        {"%c3%a4", false, "\xc3\xa4"},  // lower-case codes and multi-byte characters
        {"%ff", false, ""},              // not UTF-8
        {"https%3A%2F%2Fexample.org%2Fback", true, "https://example.org/back"},
        {"", false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Main::decodeData(c.text, c.keepDots), c.decoded) << c.text;
}

TEST(AppLinkGrammar, AnOriginIsAPlainTokenOfAtMost32CharactersElseAS) {
    EXPECT_EQ(Main::linkOrigin(Value("partner")), "partner");
    EXPECT_EQ(Main::linkOrigin(Value("web.shop_2-a")), "web.shop_2-a");
    EXPECT_EQ(Main::linkOrigin(Value(std::string(32, 'a'))), std::string(32, 'a'));
    for (const Value& v : {Value(std::string(33, 'a')), Value("a/b"), Value("a b"), Value("x;drop"), Value(""),
                           Value::null(), Value()})
        EXPECT_EQ(Main::linkOrigin(v), "AS") << v.toString();
}

class AppLinkTest : public AppTest {};

TEST_F(AppLinkTest, OnlyOurSchemeAndOurDeviceTypeMakeAStartPending) {
    Main& m = start(stored());
    struct Case {
        const char* link;
        bool pending;
        bool unsupportedToast;
        const char* origin;  // the run's origin once pending
    } cases[] = {
        {"zuravodevirezu://Schlaf%20gut", true, false, "AS"},
        {"zuravodevirezu://Schlaf%20gut?origin=partner&devicetype=", true, false, "partner"},
        {"zuravodevirezu://Schlaf%20gut?origin=partner&devicetype=miv", true, false, "partner"},
        {"zuravodevirezu://Schlaf%20gut?origin=partner", false, true, nullptr},
        {"zuravodevirezu://Schlaf%20gut?devicetype=xyz", false, true, nullptr},
        {"otherscheme://Schlaf", false, false, nullptr},
    };
    for (const auto& c : cases) {
        m.blnParamerterStart = false;
        platform::ToastBackend::resetRecord();
        m.onInvoke({c.link});
        EXPECT_EQ(m.blnParamerterStart, c.pending) << c.link;
        bool toasted = false;
        for (const auto& t : platform::ToastBackend::shown()) toasted |= t.message == Main::UNSUPPORTED_DEVICE_TOAST;
        EXPECT_EQ(toasted, c.unsupportedToast) << c.link;
        if (c.pending) {
            EXPECT_EQ(m.invokeParameterObject.get("externerProgrammname").asText(), "Schlaf_gut") << c.link;
            EXPECT_EQ(Stati::getInstance().progOrigin(), c.origin) << c.link;
        } else {
            EXPECT_TRUE(m.invokeParameterObject.keys().empty()) << c.link;
        }
    }
    // An unsupported link leaves a pending start as it was; a plain start clears it.
    m.onInvoke({"zuravodevirezu://Schlaf"});
    m.onInvoke({"zuravodevirezu://Schlaf?devicetype=xyz"});
    EXPECT_TRUE(m.blnParamerterStart);
    m.onInvoke({});
    EXPECT_FALSE(m.blnParamerterStart);
}

TEST_F(AppLinkTest, ACallbackIsKeptDecodedWithItsDots) {
    Main& m = start(stored());
    m.onInvoke({"zuravodevirezu://Schlaf?devicetype=&callback=https%3A%2F%2Fexample.org%2Fback.html&extra=1"});
    EXPECT_EQ(m.invokeParameterObject.get("callback").asText(), "https://example.org/back.html");
    EXPECT_EQ(m.invokeParameterObject.get("extra").asText(), "1");
}

}  // namespace
}  // namespace mivra::test
