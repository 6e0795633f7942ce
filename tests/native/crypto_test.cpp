// The crypto binding itself: its shared context, its events and the digest form. The cipher's
// vectors are tested with the cipher wrapper in tests/catalogue.

#include "native/crypto.h"

#include <gtest/gtest.h>

#include "platform/crypto_backend.h"
#include "platform/extension_context.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

// Puts a counting factory in place of the default one, so that a test can see how many contexts
// are made and can send statuses through the backend it holds.
class CryptoTest : public test::VirtualClockTest {
protected:
    // A context left by an earlier test would be reused and the factory below never called, so it
    // is forgotten first.
    CryptoTest() {
        Crypto::forgetContext();
        platform::Extensions::setFactory(Crypto::kExtensionId, [this](const std::string&) {
            ++made;
            backend = std::make_shared<platform::CryptoBackend>();
            return backend;
        });
    }
    // The factory captures this fixture, so it must be replaced before the fixture is gone.
    ~CryptoTest() override {
        Crypto::forgetContext();
        platform::Extensions::restoreDefaults();
    }
    static void listen(Crypto& c, std::vector<std::pair<std::string, std::string>>& heard) {
        for (const auto& t : {CryptoEvent::ANE_INSTANCE_ERROR, CryptoEvent::DECRYPTION_SUCCEDED,
                              CryptoEvent::ENCRYPTION_ERROR, CryptoEvent::MD5_SUCCEDED})
            c.addEventListener(t, [&heard](Event& e) {
                auto& ce = static_cast<CryptoEvent&>(e);
                heard.emplace_back(e.type(), ce.data().value_or("<none>"));
            });
    }

    // The backend made last; null until a Crypto object has been initialised.
    std::shared_ptr<platform::CryptoBackend> backend;
    int made = 0;
};

TEST_F(CryptoTest, TwoObjectsShareOneContextAndOnlyTheFirstHearsStatuses) {
    Crypto first, second;
    EXPECT_TRUE(first.initialize());
    EXPECT_TRUE(second.initialize());
    EXPECT_EQ(made, 1);
    std::vector<std::pair<std::string, std::string>> heardFirst, heardSecond;
    listen(first, heardFirst);
    listen(second, heardSecond);

    struct Row {
        std::string code, level;
        bool raised;
        std::string data;
    };
    // What an incoming status turns into. An instance error carries its level on as data, a
    // decryption success drops it, and the last two codes raise no event although listeners for
    // them are registered.
    const std::vector<Row> rows = {
        {"ANE_INSTANCE_ERROR", "no key store", true, "no key store"},
        {"ANE_INSTANCE_ERROR", "second", true, "second"},
        {"DECRYPTION_SUCCEDED", "ignored", true, "<none>"},
        {"ENCRYPTION_ERROR", "x", false, ""},
        {"MD5_SUCCEDED", "x", false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        heardFirst.clear();
        backend->sendStatus(row.code, row.level);
        runDue();
        // The second object shares the context and has its own listeners, yet the statuses go to
        // the object that initialised first.
        EXPECT_TRUE(heardSecond.empty());
        if (!row.raised) {
            EXPECT_TRUE(heardFirst.empty());
            continue;
        }
        ASSERT_EQ(heardFirst.size(), 1u);
        EXPECT_EQ(heardFirst[0].first, row.code);
        EXPECT_EQ(heardFirst[0].second, row.data);
    }
}

// An MD5 digest has 16 bytes whatever the input length. Base64 turns 15 of them into 20 characters
// and the last one into two characters plus "==", which makes 24.
TEST_F(CryptoTest, Md5InBase64IsAlways24CharactersEndingInPadding) {
    Crypto c;
    ASSERT_TRUE(c.initialize());
    for (const std::string& text : {std::string(), std::string("abc"), std::string(1000, 'x'),
                                   std::string("Gr\xC3\xB6\xC3\x9F\x65")}) {
        const std::string d = c.md5(text, "base64");
        EXPECT_EQ(d.size(), 24u) << text;
        EXPECT_EQ(d.substr(22), "==");
    }
    EXPECT_EQ(c.md5("abc", "hex"), "900150983cd24fb0d6963f7d28e17f72");
    // An unknown digest form gives empty text rather than an exception.
    EXPECT_EQ(c.md5("abc", "octal"), "");
}

// Walks through the states in which encrypt() has nothing to work with: no context, no cipher
// state, a key of the wrong length, and an algorithm name that is not accepted. Each answers with
// empty text.
TEST_F(CryptoTest, FailuresAnswerEmptyTextAndASuccessfulDecryptionIsAnnounced) {
    Crypto c;
    EXPECT_EQ(c.encrypt("abc"), "") << "no context yet";
    ASSERT_TRUE(c.initialize());
    EXPECT_EQ(c.encrypt("abc"), "") << "no cipher state yet";
    // AES keys have 16, 24 or 32 bytes; this one has 5.
    c.initAES("AES/CBC/PKCS5Padding", "short", "0123456789abcdef");
    EXPECT_EQ(c.encrypt("abc"), "");
    c.initAES("AES/ECB/NoPadding", "0123456789abcdef", "fedcba9876543210");
    EXPECT_EQ(c.encrypt("abc"), "");

    c.initAES("AES/CBC/PKCS5Padding", "0123456789abcdef", "fedcba9876543210");
    const std::string cipher = c.encrypt("abc");
    EXPECT_EQ(cipher.find('\0'), std::string::npos);
    // Three ways to fail: characters outside the base64 alphabet, valid base64 that carries 3
    // bytes where CBC needs whole blocks of 16, and no input at all.
    for (const char* bad : {"not base64!", "QUJD", ""}) EXPECT_EQ(c.decrypt(bad), "") << bad;

    std::vector<std::pair<std::string, std::string>> heard;
    // Listening starts after the failed attempts, so the list holds just what the good decryption
    // announces.
    listen(c, heard);
    EXPECT_EQ(c.decrypt(cipher), "abc");
    EXPECT_TRUE(heard.empty()) << "statuses come through the loop";
    runDue();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, "DECRYPTION_SUCCEDED");
}

TEST_F(CryptoTest, AContextThatCannotBeMadeAnswersFalse) {
    // Replaces the fixture's factory, so initialize() gets a null context and later calls meet an
    // object without one.
    platform::Extensions::setFactory(Crypto::kExtensionId,
                                     [](const std::string&) -> std::shared_ptr<platform::ExtensionContext> {
                                         return nullptr;
                                     });
    Crypto c;
    EXPECT_FALSE(c.initialize());
    EXPECT_EQ(c.md5("abc", "base64"), "");
}

}  // namespace
}  // namespace mivra
