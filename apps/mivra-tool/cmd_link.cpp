// mivra-tool link decode --key K --iv V       (cipher texts of frames on standard input, one a line)
// mivra-tool link encode --key K --iv V NAME DATEN [--zip]
//
// The server link's frames by hand: decode prints each frame's JSON record with its `zip`
// expanded; encode prints the cipher text of one frame. Key and vector come from the
// options or from MIVRA_LINK_KEY and MIVRA_LINK_IV; there is no built-in pair.
#include <cstdlib>
#include <iostream>
#include <string>

#include "catalogue/link_frame.h"
#include "catalogue/link_settings.h"
#include "command.h"
#include "runtime/loop.h"

namespace mivra::tool {
namespace {

const char* kUsageText =
    "usage: mivra-tool link decode --key K --iv V        reads frame cipher texts, one a line\n"
    "       mivra-tool link encode --key K --iv V NAME DATEN [--zip]\n"
    "Key and vector are 16 characters each; without the options they come from\n"
    "MIVRA_LINK_KEY and MIVRA_LINK_IV.";

bool keyAndVector(std::vector<std::string>& args, std::string& key, std::string& iv) {
    if (!takeOption(args, "--key", key)) {
        const char* env = std::getenv(LinkSettings::kEnvKey);
        key = env ? env : "";
    }
    if (!takeOption(args, "--iv", iv)) {
        const char* env = std::getenv(LinkSettings::kEnvVector);
        iv = env ? env : "";
    }
    if (key.empty() || iv.empty()) {
        std::cerr << "link: key and vector are needed (--key/--iv or " << LinkSettings::kEnvKey << "/"
                  << LinkSettings::kEnvVector << ")\n";
        return false;
    }
    if (!link::isCipherText16(key) || !link::isCipherText16(iv)) {
        std::cerr << "link: key and vector must be 16 bytes each\n";
        return false;
    }
    return true;
}

int decode(std::vector<std::string> args) {
    std::string key, iv;
    if (!keyAndVector(args, key, iv)) return kUsage;
    if (!args.empty()) {
        std::cerr << kUsageText << "\n";
        return kUsage;
    }
    link::FrameCipher cipher(key, iv);
    int failures = 0;
    std::string line;
    for (int n = 1; std::getline(std::cin, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const auto plain = cipher.decrypt(line);
        if (!plain) {
            std::cout << "line " << n << ": cannot be decrypted\n";
            ++failures;
            continue;
        }
        link::RecordError err = link::RecordError::None;
        auto record = link::parseRecord(*plain, &err);
        if (!record) {
            std::cout << "line " << n << ": " << link::recordErrorText(err) << "\n";
            ++failures;
            continue;
        }
        const std::string zip = link::textMember(*record, "zip");
        if (!zip.empty()) {
            const link::Expansion e = link::dekomprimiere(zip);
            if (e.status != link::Expansion::Status::Ok) {
                std::cout << "line " << n << ": zip cannot be expanded\n";
                ++failures;
                continue;
            }
            (*record)["zip"] = e.text;
        }
        std::cout << record->dump(-1, ' ', false, link::Json::error_handler_t::replace) << "\n";
    }
    return failures ? kCheckFailed : kOk;
}

int encode(std::vector<std::string> args) {
    std::string key, iv;
    if (!keyAndVector(args, key, iv)) return kUsage;
    const bool zip = takeFlag(args, "--zip");
    if (args.size() != 2) {
        std::cerr << kUsageText << "\n";
        return kUsage;
    }
    const std::string json = zip ? link::recordJson(args[0], "", link::komprimiere(args[1]))
                                 : link::recordJson(args[0], args[1], "");
    link::FrameCipher cipher(key, iv);
    const std::string text = cipher.encrypt(json);
    if (text.empty()) {
        std::cerr << "link: cannot encrypt\n";
        return kCheckFailed;
    }
    std::cout << text << "\n";
    return kOk;
}

int run(const std::vector<std::string>& all) {
    VirtualLoop loop;  // the crypto stand-in posts its notifications on a loop
    LoopScope scope(loop);
    if (all.empty()) {
        std::cerr << kUsageText << "\n";
        return kUsage;
    }
    std::vector<std::string> rest(all.begin() + 1, all.end());
    if (all[0] == "decode") return decode(rest);
    if (all[0] == "encode") return encode(rest);
    std::cerr << kUsageText << "\n";
    return kUsage;
}

Registrar registrar{Command{"link", "decode or encode frames of the server link", kUsageText, run}};

}  // namespace
}  // namespace mivra::tool
