// Records from the server, one a line, each encrypted as the server would and handed to the
// link after a passed handshake, so that every message's handler reads them; the link's
// timers then run out. Also the record helpers on their own.
#include "link_peer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mivra;
    const std::string text(fuzz::bytesOf(data, size));
    link::RecordError error = link::RecordError::None;
    if (const auto record = link::parseRecord(text, &error)) {
        for (const char* member : {"name", "daten", "zip", "update", "outFile", "xmlSchemaVersion"}) {
            (void)link::textMember(*record, member);
            (void)link::flagMember(*record, member);
        }
        (void)link::dekomprimiere(link::textMember(*record, "zip"), 1u << 20);
    }
    (void)link::charTextToBytes(text);

    fuzz::LinkPeer peer;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        peer.send(text.substr(start, end - start));
        start = end + 1;
    }
    peer.env().loop.advance(KvtSocket::FIRSTINSTALLATIONTIME + KvtSocket::TIMEOUTSINGLEPROTTIME);
    return 0;
}
