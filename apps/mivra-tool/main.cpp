// mivra-tool: the maintainer's tool (frame codec, catalogue check and tag, rendering a
// screen to PNG, running a scenario against simulated devices).
#include <QGuiApplication>
#include <cstdlib>
#include <iostream>

#include "command.h"

namespace mivra::tool {

namespace {
// Dispatches a command line to one of the commands held in a shared list. Registrar objects fill
// that list during static initialisation; as a static local built on first use, it exists
// whichever source file's registrar runs first. main then matches the first argument against the
// names, hands over the words after it and returns the command's result as the exit code.
std::vector<Command>& registry() {
    static std::vector<Command> all;
    return all;
}

void printHelp(std::ostream& out) {
    out << "usage: mivra-tool COMMAND [ARGS]\n";
    for (const auto& c : registry()) out << "  " << c.name << ": " << c.summary << "\n";
}
}  // namespace

Registrar::Registrar(Command c) { registry().push_back(std::move(c)); }

const std::vector<Command>& commands() { return registry(); }

bool takeOption(std::vector<std::string>& args, const std::string& name, std::string& value) {
    // A name in last place has no value and is not matched: {"f", "--shots"} returns false, leaves
    // value untouched and keeps both words in args.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == name) {
            value = args[i + 1];
            args.erase(args.begin() + i, args.begin() + i + 2);
            return true;
        }
    }
    return false;
}

bool takeFlag(std::vector<std::string>& args, const std::string& name) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            args.erase(args.begin() + i);
            return true;
        }
    }
    return false;
}

}  // namespace mivra::tool

int main(int argc, char** argv) {
    using namespace mivra::tool;
    // Must come before QGuiApplication is constructed, which picks its platform plugin then.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    // Built after the application object, which takes Qt's own options out of argc and argv.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp(args.empty() ? std::cerr : std::cout);
        return args.empty() ? kUsage : kOk;
    }
    for (const auto& c : commands()) {
        if (c.name == args[0]) {
            std::vector<std::string> rest(args.begin() + 1, args.end());
            if (!rest.empty() && (rest[0] == "--help" || rest[0] == "-h")) {
                std::cout << c.usage << "\n";
                return kOk;
            }
            return c.run(rest);
        }
    }
    std::cerr << "unknown command: " << args[0] << "\n";
    printHelp(std::cerr);
    return kUsage;
}
