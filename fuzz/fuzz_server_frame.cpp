// Bytes from the server as they arrive on the link's socket: split at zero bytes, decoded
// from Base64, decrypted, parsed as records.
#include "link_peer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivra::fuzz::LinkPeer peer;
    peer.sendRaw(std::string(mivra::fuzz::bytesOf(data, size)));
    return 0;
}
