#pragma once
// The far end of a server link for the link's fuzz targets: a KvtSocket connected over the
// loopback network to a socket that the target writes to as the server would, with the
// handshake of one device passed, so that every incoming message reaches its handler.

#include <memory>
#include <string>

#include "catalogue/kvt_socket.h"
#include "catalogue/link_frame.h"
#include "catalogue/link_update.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "fuzz_env.h"
#include "runtime/storage.h"

namespace mivra::fuzz {

class LinkPeer {
public:
    static constexpr const char* kHost = "kvt.fuzz";
    static constexpr const char* kAddress = "0A:1B:2C:3D:4E:5F";
    static constexpr const char* kRandom = "4711081512";
    static constexpr const char* kCatalogue =
        "<programme><mask>1</mask><version><nr>1.3.0.2</nr></version><hash><tag>x</tag></hash></programme>";

    LinkPeer() : env_(environment()), cipher_(LinkSettings::kDefaultKey, LinkSettings::kDefaultVector) {
        listener_ = net_.makeListener();
        listener_->incoming.add([this](std::shared_ptr<FramedSocket> s) { server_ = std::move(s); });
        listener_->listen(kHost, 3000);
        LinkStore store;
        store.dispatch = [](const std::string&, const std::string&, const std::string&) {};
        store.writeCatalogue = [](const std::string&) { return false; };
        store.dropButtonTable = [] {};
        link_ = std::make_unique<KvtSocket>(store, kHost, LinkSettings{}, net_.makeSocket());
        env_.loop.runDue();
        link::parseCatalogue(kCatalogue, catalogue_);
        link_->sentAdress(kAddress, catalogue_, kCatalogue, kRandom);
        env_.loop.advance(KvtSocket::TIMESENDSOCKET);
        cipher_.setVector(link::FrameCipher::makeHash(kRandom).substr(0, link::kVectorChars));
        send(link::recordJson("rnd", kRandom, ""));
        env_.loop.advance(KvtSocket::TIMESENDSOCKET);
    }
    ~LinkPeer() {
        link_.reset();
        server_.reset();
        listener_.reset();
        env_.loop.advance(KvtSocket::TIMEOUTLOADUPDATETIME);  // whatever the link left
        MySharedObject::resetInstance();
        Stati::resetInstance();
        StoredObject::forgetAll();
    }

    // A plain record text, encrypted under the device vector, as one frame.
    void send(const std::string& plain) {
        if (server_) server_->write(cipher_.encrypt(plain));
        env_.loop.runDue();
    }
    // Bytes as they come off the wire, terminators and all.
    void sendRaw(const std::string& bytes) {
        if (auto* raw = dynamic_cast<LoopbackSocket*>(server_.get())) raw->writeBytes(bytes);
        env_.loop.runDue();
    }
    KvtSocket& link() { return *link_; }
    Environment& env() { return env_; }

private:
    Environment& env_;
    LoopbackNetwork net_;
    std::unique_ptr<FramedListener> listener_;
    std::shared_ptr<FramedSocket> server_;
    std::unique_ptr<KvtSocket> link_;
    link::FrameCipher cipher_;
    pugi::xml_document catalogue_;
};

}  // namespace mivra::fuzz
