// mivra-tool digest [md5] TEXT
// mivra-tool digest aes-encrypt|aes-decrypt [--key KEY] [--iv VECTOR] TEXT
//
// A maintainer's check of the crypto binding: the two digests of a text (makeHash, the Base64
// of its MD5, and makeHashAS, the hexadecimal of that Base64 text), one a line, as a catalogue
// tag or a device vector is checked by hand; or one AES-128-CBC pass with a key and vector of
// 16 characters each. Key and vector come from the options or from the environment
// (MIVRA_AES_KEY, MIVRA_AES_IV); none is built in, and neither is ever printed.
#include <cstdlib>
#include <iostream>

#include "catalogue/aes_encryption.h"
#include "command.h"
#include "runtime/loop.h"

namespace mivra::tool {
namespace {

constexpr std::size_t kKeyChars = 16;

std::string fromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

int run(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args = argsIn;
    std::string key, iv;
    const bool haveKey = takeOption(args, "--key", key);
    const bool haveIv = takeOption(args, "--iv", iv);
    if (!haveKey) key = fromEnv("MIVRA_AES_KEY");
    if (!haveIv) iv = fromEnv("MIVRA_AES_IV");

    std::string mode = "md5";
    if (!args.empty() && (args[0] == "md5" || args[0] == "aes-encrypt" || args[0] == "aes-decrypt")) {
        mode = args[0];
        args.erase(args.begin());
    }
    if (args.size() != 1) {
        std::cerr << "digest: give exactly one text\n";
        return kUsage;
    }
    const std::string& text = args[0];

    // The crypto backend announces a successful decryption through the loop.
    VirtualLoop loop;
    LoopScope scope(loop);

    if (mode == "md5") {
        // The digests need no key: any 16-character placeholders make the wrapper.
        AESEncryption aes(std::string(kKeyChars, '0'), std::string(kKeyChars, '0'));
        std::cout << aes.makeHash(text) << "\n" << AESEncryption::makeHashAS(text) << "\n";
        return kOk;
    }
    if (key.size() != kKeyChars || iv.size() != kKeyChars) {
        std::cerr << "digest: " << mode << " needs --key and --iv (or MIVRA_AES_KEY and MIVRA_AES_IV) of "
                  << kKeyChars << " characters each\n";
        return kUsage;
    }
    AESEncryption aes(key, iv);
    const std::string out = mode == "aes-encrypt" ? aes.encrypt(text) : aes.decrypt(text);
    loop.runDue();
    if (out.empty() && !(mode == "aes-decrypt" && text.empty())) {
        std::cerr << "digest: " << mode << " failed\n";
        return kCheckFailed;
    }
    std::cout << out << "\n";
    return kOk;
}

Registrar registrar{Command{
    "digest",
    "digests of a text (makeHash, makeHashAS), or an AES pass with a given key and vector",
    "digest [md5] TEXT | digest aes-encrypt|aes-decrypt [--key KEY] [--iv VECTOR] TEXT",
    run,
}};

}  // namespace
}  // namespace mivra::tool
