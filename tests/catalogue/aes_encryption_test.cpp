/*
 * Checks the AESEncryption wrapper against fixed digests and cipher texts, in both directions
 * where there is a way back. The vector in force belongs to the process and not to one wrapper, so
 * the fixture forgets the crypto context before and after each test; otherwise one test's vector
 * could reach the next. Further tests pin down that sharing, the empty text that stands for a
 * failure, and what may appear in the trace.
 */
#include "catalogue/aes_encryption.h"

#include <gtest/gtest.h>

#include "core/user_trace.h"
#include "native/crypto.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

// Key and vectors as the server link holds them: 16-character texts.
const std::string kKey = "0123456789abcdef";
// Vectors are 16 characters long because CBC needs one AES block; the second one differs so that a
// switch shows in the cipher text.
const std::string kVector = "fedcba9876543210";
const std::string kOtherVector = "ABCDEFGHIJKLMNOP";

class AESEncryptionTest : public test::VirtualClockTest {
protected:
    AESEncryptionTest() { Crypto::forgetContext(); }
    ~AESEncryptionTest() override { Crypto::forgetContext(); }
};

struct HashCase {
    const char* name;
    std::string text;
    std::string base64;
    // Hex of the Base64 characters, not of the digest bytes: 16 bytes make 24 characters and these
    // make 48 digits.
    std::string hexOfBase64;
};

// The e after \x9F is written as \x65 because e is a hex digit and would otherwise be read as part
// of the escape.
const HashCase kHashCases[] = {
    {"empty", "", "1B2M2Y8AsgTpgAmY7PhCfg==", "3142324d325938417367547067416d593750684366673d3d"},
    {"abc", "abc", "kAFQmDzST7DWlj99KOF/cg==", "6b4146516d447a53543744576c6a39394b4f462f63673d3d"},
    {"nonAscii", "Gr\xC3\xB6\xC3\x9F\x65 \xE2\x82\xAC", "sxONVCn4tJ1Tk+lIxetFaQ==",
     "73784f4e56436e34744a31546b2b6c497865744661513d3d"},
};

TEST_F(AESEncryptionTest, DigestsMatchMd5InBase64AndItsHexForm) {
    AESEncryption aes(kKey, kVector);
    for (const auto& c : kHashCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(aes.makeHash(c.text), c.base64);
        EXPECT_EQ(AESEncryption::makeHashAS(c.text), c.hexOfBase64);
        EXPECT_EQ(AESEncryption::makeHashAS(c.text).size(), 48u);
    }
}

struct CipherCase {
    const char* name;
    std::string plain;
    std::string cipher;  // AES-128-CBC, PKCS#5, key kKey, vector kVector, Base64
};

// Padding is always added: 0 or 3 bytes fill one block, while 16 bytes grow to 32.
const CipherCase kCipherCases[] = {
    {"empty", "", "PEks7dlUzDg/PT7pPnKEhA=="},
    {"abc", "abc", "iKctK7bMB4Zy2AO4/A3fUg=="},
    {"nonAscii", "Gr\xC3\xB6\xC3\x9F\x65 \xE2\x82\xAC", "nb8e10lU9iYPBmxwfqwqDg=="},
    {"wholeBlockGetsAPaddingBlock", "exactly16bytes!!", "eD+GI9OPnwB1+CipzeUeEmYJB7L1Mbt/cYbfB2FEu9k="},
};

TEST_F(AESEncryptionTest, EncryptsAndDecryptsKnownVectors) {
    AESEncryption aes(kKey, kVector);
    for (const auto& c : kCipherCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(aes.encrypt(c.plain), c.cipher);
        EXPECT_EQ(aes.decrypt(c.cipher), c.plain);
    }
    // Each call is a fresh CBC pass: the same text twice gives the same cipher text.
    EXPECT_EQ(aes.encrypt("abc"), aes.encrypt("abc"));
}

TEST_F(AESEncryptionTest, VectorInForceIsProcessWide) {
    AESEncryption first(kKey, kVector);
    EXPECT_EQ(first.encrypt("abc"), "iKctK7bMB4Zy2AO4/A3fUg==");

    AESEncryption second(kKey, kOtherVector);
    // Merely constructing the second wrapper has changed what the first one produces.
    EXPECT_EQ(first.encrypt("abc"), "Qz9vVuz8srdvbwS6CAnKLQ==");

    // init switches the vector for every wrapper, with the key of the wrapper that calls it.
    first.init(kVector);
    EXPECT_EQ(second.encrypt("abc"), "iKctK7bMB4Zy2AO4/A3fUg==");
    EXPECT_EQ(first.vector(), kVector);
    second.init(kVector);
    // vector() still names the one given at construction, even though init has put another in
    // force.
    EXPECT_EQ(second.vector(), kOtherVector);
}

// A failed decrypt looks the same as a decrypted empty text, so callers can't tell the two apart
// by the result.
TEST_F(AESEncryptionTest, FailuresAnswerEmptyText) {
    AESEncryption aes(kKey, kVector);
    EXPECT_EQ(aes.decrypt("not base64!"), "");
    EXPECT_EQ(aes.decrypt("YWJj"), "");  // Base64, but not whole cipher blocks
    // Right length, wrong padding after decryption with another vector's state.
    const std::string cipher = aes.encrypt("exactly16bytes!!");
    // Here the key differs and the vector is the same.
    AESEncryption wrongKey("ffffffffffffffff", kVector);
    EXPECT_EQ(wrongKey.decrypt(cipher), "");

    AESEncryption shortKey("short", kVector);
    EXPECT_EQ(shortKey.encrypt("abc"), "");
    EXPECT_EQ(shortKey.decrypt("iKctK7bMB4Zy2AO4/A3fUg=="), "");
}

TEST_F(AESEncryptionTest, TracesTheVersionButNeverKeyVectorOrTexts) {
    std::string lines;
    auto& trace = UserTrace::getInstance();
    const bool console = trace.console();
    trace.setConsole(true);
    trace.setConsoleSink([&](const std::string& line) { lines += line + "\n"; });
    {
        // The inner scope destroys the wrappers while the sink still listens, so their last lines
        // are checked too.
        AESEncryption aes(kKey, kVector);
        aes.init(kOtherVector);
        aes.decrypt(aes.encrypt("secret plain"));
        aes.decrypt("broken");
        AESEncryption bad("short", kVector);
        bad.encrypt("secret plain");
    }
    // The sink refers to the local lines and must be gone before they are; the trace object
    // outlives this test.
    trace.setConsoleSink(nullptr);
    trace.setConsole(console);
    // Finding this line proves that the sink received output, without which the absence checks
    // below would mean nothing.
    EXPECT_NE(lines.find("ANE Crypto Version: 1.0.0.11"), std::string::npos) << lines;
    for (const std::string& secret : {kKey, kVector, kOtherVector, std::string("secret plain")})
        EXPECT_EQ(lines.find(secret), std::string::npos) << secret;
}

}  // namespace
}  // namespace mivra
