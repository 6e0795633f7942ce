/*
 * Keeps one process-wide link factory, empty until set, behind a setter and a getter.
 */
#include "catalogue/server_link.h"

namespace mivra {

namespace {
// Constructed on first call, so static initialisers may already use it.
ServerLinkFactory& factorySlot() {
    static ServerLinkFactory factory;
    return factory;
}
}  // namespace

void setServerLinkFactory(ServerLinkFactory factory) { factorySlot() = std::move(factory); }

const ServerLinkFactory& serverLinkFactory() { return factorySlot(); }

}  // namespace mivra
