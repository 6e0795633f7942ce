#pragma once
// The settings of the server link, in one place: the server's host and port, the AES key
// and first vector shared with the server, and the caps on what the link accepts.
//
// Sources, later ones winning: the defaults below, a settings record (fromRecord), and
// the environment (MIVRA_SERVER_HOST, MIVRA_SERVER_PORT, MIVRA_LINK_KEY, MIVRA_LINK_IV).
// The defaults of key and vector are the development pair that the simulated server
// uses by default too; a real deployment sets both. Key and vector are never traced.

#include <cstddef>
#include <string>

#include "runtime/value.h"

namespace mivra {

struct LinkSettings {
    static inline const std::string kDefaultHost = "127.0.0.1";
    static constexpr int kDefaultPort = 3000;
    // The development pair (16 characters of the Base64 alphabet each).
    static inline const std::string kDefaultKey = "U2ltdWxhdGVkS2V5";
    static inline const std::string kDefaultVector = "U2ltdWxhdGVkSVYx";
    static constexpr std::size_t kDefaultMaxFrameBytes = 16u * 1024u * 1024u;
    static constexpr std::size_t kDefaultMaxExpandedBytes = 16u * 1024u * 1024u;

    static constexpr const char* kEnvHost = "MIVRA_SERVER_HOST";
    static constexpr const char* kEnvPort = "MIVRA_SERVER_PORT";
    static constexpr const char* kEnvKey = "MIVRA_LINK_KEY";
    static constexpr const char* kEnvVector = "MIVRA_LINK_IV";

    std::string host = kDefaultHost;
    int port = kDefaultPort;
    std::string key = kDefaultKey;          // `privatKey`
    std::string firstVector = kDefaultVector;  // `globalKey`
    std::size_t maxFrameBytes = kDefaultMaxFrameBytes;
    std::size_t maxExpandedBytes = kDefaultMaxExpandedBytes;

    // Defaults overridden by the environment.
    static LinkSettings load();
    // Takes the members "host", "port", "key", "vector", "maxFrameBytes" and
    // "maxExpandedBytes" of a settings record, where present and well-formed.
    void applyRecord(const Value& record);
    void applyEnvironment();

    // A port number from text: 1 to 65535, else 0.
    static int parsePort(const std::string& text);
};

}  // namespace mivra
