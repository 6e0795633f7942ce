#include "catalogue/link_settings.h"

#include <cstdlib>

namespace mivra {

LinkSettings LinkSettings::load() {
    LinkSettings s;
    s.applyEnvironment();
    return s;
}

int LinkSettings::parsePort(const std::string& text) {
    if (text.empty() || text.size() > 5) return 0;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        port = port * 10 + (c - '0');
    }
    return port >= 1 && port <= 65535 ? port : 0;
}

void LinkSettings::applyRecord(const Value& record) {
    if (!record.isRecord()) return;
    if (record.get("host").isText() && !record.get("host").asText().empty()) host = record.get("host").asText();
    const Value p = record.get("port");
    if (p.isNumber() && p.asNumber() >= 1 && p.asNumber() <= 65535) port = p.asInt();
    if (p.isText() && parsePort(p.asText())) port = parsePort(p.asText());
    if (record.get("key").isText() && !record.get("key").asText().empty()) key = record.get("key").asText();
    if (record.get("vector").isText() && !record.get("vector").asText().empty())
        firstVector = record.get("vector").asText();
    const Value f = record.get("maxFrameBytes");
    if (f.isNumber() && f.asNumber() >= 1) maxFrameBytes = static_cast<std::size_t>(f.asNumber());
    const Value e = record.get("maxExpandedBytes");
    if (e.isNumber() && e.asNumber() >= 1) maxExpandedBytes = static_cast<std::size_t>(e.asNumber());
}

void LinkSettings::applyEnvironment() {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? std::string(v) : std::string();
    };
    if (!env(kEnvHost).empty()) host = env(kEnvHost);
    if (parsePort(env(kEnvPort))) port = parsePort(env(kEnvPort));
    if (!env(kEnvKey).empty()) key = env(kEnvKey);
    if (!env(kEnvVector).empty()) firstVector = env(kEnvVector);
}

}  // namespace mivra
