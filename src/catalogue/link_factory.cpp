// The real server link for the catalogue store: Programme::init makes a KvtSocket through
// this factory, wired to the store's signal, its per-device copy and its button table.
#include "catalogue/kvt_socket.h"

#include <cstdlib>

#include "catalogue/programme.h"
#include "core/app_events.h"

namespace mivra {

namespace {
// Owner key of the store's listener for failed writes.
const char kWriteFailureListener = 0;
}  // namespace

void useKvtSocketForServerLink(LinkSettings settings) {
    setServerLinkFactory([settings](Programme& store, const std::string& host) -> std::unique_ptr<ServerLink> {
        LinkStore hooks;
        hooks.dispatch = [&store](const std::string& channel, const std::string& key, const std::string& value) {
            // The store's one record, filled and dispatched every time.
            store.returnobject.set("key", Value(key));
            store.returnobject.set("value", Value(value));
            store.signal.dispatch(channel, store.returnobject);
        };
        hooks.writeCatalogue = [&store](const std::string& text) {
            const std::string& address = store.loadedAddress();
            if (address.empty() || address == KvtSocket::kNoDevice) return false;
            store.startWriteXML_strFile(text);
            return true;
        };
        hooks.dropButtonTable = [&store] { store.buttonObjektNull(); };
        // The store writes a handed-over copy later and reports a failed write only as its
        // error event; the link hears it there, so that the update does not stay open.
        // One listener per store (owner key); it finds the store's link when it fires.
        store.addEventListener(meinSampleError::SAMPLE_ERROR, &kWriteFailureListener, [&store](Event& e) {
            const auto* error = dynamic_cast<const meinSampleError*>(&e);
            if (!error || error->data != store.myError.getGuiText(Programme::IO_ERROR_KEY)) return;
            if (auto* link = dynamic_cast<KvtSocket*>(store.mySocket())) link->catalogueWriteFailed();
        });
        // The environment's host wins (running against a local server); an empty host
        // from the controller falls back to the settings' host.
        const char* envHost = std::getenv(LinkSettings::kEnvHost);
        const std::string chosen = envHost && *envHost ? std::string(envHost) : host.empty() ? settings.host : host;
        return std::make_unique<KvtSocket>(std::move(hooks), chosen, settings);
    });
}

}  // namespace mivra
