// mivra-server: the simulated maker's server on TCP, for running the app against it.
//
// It speaks the server link (zero-terminated AES frames of {name, daten, zip} records),
// registers devices, offers the newest catalogue of a folder, stores compliance records
// in a file (one JSON line each, synced per record) and prints what it sees. Commands on
// standard input: "note TEXT", "accept", "offer", "help", "quit".
#include <QCoreApplication>
#include <QDateTime>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>
#include <unistd.h>

#include "catalogue/link_settings.h"
#include "catalogue/link_update.h"
#include "runtime/loop.h"
#include "runtime/socket.h"
#include "sim/sim_server.h"

namespace {

// Exit codes: 0 after --help, 2 for every refused command line. main itself returns 1 when the
// server cannot listen.
constexpr int kOk = 0;
constexpr int kUsage = 2;

const char* kHelp =
    "usage: mivra-server [OPTIONS]\n"
    "Runs the simulated Mivra server that the app's server link talks to.\n"
    "\n"
    "  --host HOST          address to listen on (default 127.0.0.1, loopback only;\n"
    "                       0.0.0.0 listens on every interface)\n"
    "  --port PORT          TCP port (default 3000; 0 picks a free one, printed at start)\n"
    "  --catalogues DIR     folder of catalogues to offer: every *.xml, the highest\n"
    "                       version/nr wins; offered when newer than a device's\n"
    "  --compliance FILE    compliance records, one JSON line each, appended and synced\n"
    "                       per record (default mivra-compliance.jsonl)\n"
    "  --config-type TYPE   configuration type sent with each registration answer\n"
    "  --mask MASK          button mask sent with an offered catalogue\n"
    "  --empty-elements F   writes the empty elements of an offered catalogue as\n"
    "                       <x/> (F short) or <x></x> (F long); default: as its file\n"
    "  --schema N           catalogue schema version served (default 1)\n"
    "  --key KEY            AES key, 16 characters (default: MIVRA_LINK_KEY, else the\n"
    "                       development key the app uses by default)\n"
    "  --iv IV              first vector, 16 characters (default: MIVRA_LINK_IV, else the\n"
    "                       development vector)\n"
    "  --help               this text\n"
    "\n"
    "Commands on standard input, one a line:\n"
    "  note TEXT            sends a note to every registered device\n"
    "  accept               sends \"acceptUpdate\" to every registered device\n"
    "  offer                offers the newest catalogue of the folder now\n"
    "  help                 lists the commands\n"
    "  quit                 stops the server\n"
    "\n"
    "Run the app against it with MIVRA_SERVER_HOST and MIVRA_SERVER_PORT set to the\n"
    "server's address (and MIVRA_LINK_KEY / MIVRA_LINK_IV when not the defaults).\n";

// Steps i onto the value, so that the caller's loop goes on after it. The next argument is taken
// as it stands, even if it begins with dashes, so a key such as --abcdefghijklmn can be given.
// When the option is the last argument, i and out stay as they were.
bool takeValue(std::vector<std::string>& args, std::size_t& i, std::string& out) {
    if (i + 1 >= args.size()) return false;
    out = args[++i];
    return true;
}

// Server output and command replies both pass through here. std::endl flushes each line, so that
// it shows at once even when standard output is a pipe or a file.
void say(const std::string& line) {
    const std::string stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    std::cout << stamp << " " << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace mivra;
    std::vector<std::string> args(argv + 1, argv + argc);
    const LinkSettings defaults = LinkSettings::load();
    sim::SimServerOptions options;
    options.key = defaults.key;
    options.firstVector = defaults.firstVector;
    options.complianceFile = "mivra-compliance.jsonl";
    std::string host = "127.0.0.1";
    int port = LinkSettings::kDefaultPort;

    for (std::size_t i = 0; i < args.size(); ++i) {
        // a stays bound to the option's name while need moves i on to its value, so messages can
        // still name the option.
        const std::string& a = args[i];
        std::string v;
        auto need = [&](const char* what) {
            if (takeValue(args, i, v)) return true;
            std::cerr << "mivra-server: " << a << " needs " << what << "\n" << kHelp;
            return false;
        };
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            return kOk;
        } else if (a == "--host") {
            if (!need("a host")) return kUsage;
            host = v;
        } else if (a == "--port") {
            if (!need("a port")) return kUsage;
            // A result of 0 from parsePort counts as a bad port here, yet 0 is also a valid
            // request for a free port. The text "0" is therefore told apart first: it passes with
            // port 0, while any other text that parsePort turns into 0 is refused.
            port = v == "0" ? 0 : LinkSettings::parsePort(v);
            if (v != "0" && port == 0) {
                std::cerr << "mivra-server: bad port " << v << "\n";
                return kUsage;
            }
        } else if (a == "--catalogues") {
            if (!need("a folder")) return kUsage;
            options.catalogueDir = v;
        } else if (a == "--compliance") {
            if (!need("a file")) return kUsage;
            options.complianceFile = v;
        } else if (a == "--config-type") {
            if (!need("a type")) return kUsage;
            options.configType = v;
        } else if (a == "--mask") {
            if (!need("a mask")) return kUsage;
            options.mask = v;
        } else if (a == "--empty-elements") {
            if (!need("short or long")) return kUsage;
            if (v != "short" && v != "long") {
                std::cerr << "mivra-server: --empty-elements takes short or long, not " << v << "\n";
                return kUsage;
            }
            options.emptyElements = v == "long" ? link::EmptyForm::Long : link::EmptyForm::Short;
        } else if (a == "--schema") {
            if (!need("a number")) return kUsage;
            try {
                options.schemaVersion = std::stoi(v);
            } catch (...) {
                std::cerr << "mivra-server: bad schema version " << v << "\n";
                return kUsage;
            }
        } else if (a == "--key") {
            if (!need("a key")) return kUsage;
            options.key = v;
        } else if (a == "--iv") {
            if (!need("a vector")) return kUsage;
            options.firstVector = v;
        } else {
            std::cerr << "mivra-server: unknown option " << a << "\n" << kHelp;
            return kUsage;
        }
    }
    // Checked after the loop, so that one test covers the loaded defaults as well as the options,
    // and before anything listens.
    if (!link::isCipherText16(options.key) || !link::isCipherText16(options.firstVector)) {
        std::cerr << "mivra-server: key and vector must be 16 bytes each\n";
        return kUsage;
    }

    // Order matters from here: Qt's event handling needs the application object first, and the
    // server is made inside the loop's scope. Destruction in reverse order then takes the server
    // down while loop and application still exist.
    QCoreApplication app(argc, argv);
    QtLoop loop;
    LoopScope scope(loop);

    sim::SimServer server(options);
    server.setOutput(say);
    if (!server.listen(std::make_unique<TcpFramedListener>(), host, port)) return 1;

    auto command = [&](const std::string& line) {
        // rfind with position 0 tests only the start of the line. "note hello" sends "hello", cut
        // at 5 just past the blank, while "note" without a blank ends up as an unknown command.
        if (line.rfind("note ", 0) == 0) {
            server.sendNote(line.substr(5));
        } else if (line == "accept") {
            server.sendAcceptUpdate();
        } else if (line == "offer") {
            if (!server.offerCatalogue()) say("no catalogue to offer");
        } else if (line == "quit") {
            // quit only asks the event loop to end: the handler below first finishes the complete
            // lines it has already read, then app.exec returns.
            app.quit();
        } else if (line == "help") {
            say("commands: note TEXT, accept, offer, help, quit");
        } else if (!line.empty()) {
            say("unknown command: " + line);
        }
    };
    // Holds input that has no newline yet, because a read may end in the middle of a line. It
    // stands outside the handler to last from one activation to the next: "acc", then "ept", a
    // newline, "offer" and a newline run accept and then offer.
    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[4096];
        // One read per activation: the notifier tells that this one has something to fetch, but a
        // second could block and hold up the event loop.
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // At the end of input the descriptor stays readable, so a notifier left enabled would fire
        // again and again.
        if (n <= 0) {
            input.setEnabled(false);  // standard input closed: keep serving
            return;
        }
        pending.append(buf, static_cast<std::size_t>(n));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            // Drops the carriage return of a line that ends in CR LF, since the commands are
            // compared exactly.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            command(line);
        }
    });
    return app.exec();
}
