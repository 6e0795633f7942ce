// Records from an app as the simulated server takes them (the mivra-server program listens on
// the network): one a line, each encrypted under the vector the server has in force for the
// connection, which a passed "rnd" changes.
#include <QTemporaryDir>

#include "catalogue/link_frame.h"
#include "catalogue/link_settings.h"
#include "fuzz_env.h"
#include "sim/sim_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mivra;
    fuzz::Environment& env = fuzz::environment();
    static QTemporaryDir folder;
    static const std::string kHost = "server.fuzz";
    const std::string text(fuzz::bytesOf(data, size));

    sim::SimServerOptions options;
    options.catalogueDir = folder.path().toStdString();
    sim::SimServer server(options);
    LoopbackNetwork net;
    server.listen(net.makeListener(), kHost, 3000);
    auto app = net.makeSocket();
    app->connect(kHost, 3000);
    env.loop.runDue();
    link::FrameCipher cipher(LinkSettings::kDefaultKey, LinkSettings::kDefaultVector);

    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        app->write(cipher.encrypt(line));
        env.loop.runDue();
        // The server answers a handshake under the vector taken from the device's random text.
        const auto record = link::parseRecord(line);
        if (record && (*record)["name"] == "rnd")
            cipher.setVector(link::FrameCipher::makeHash(link::textMember(*record, "daten")).substr(0, link::kVectorChars));
    }
    app.reset();
    server.close();
    env.loop.runDue();
    return 0;
}
