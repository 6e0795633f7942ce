// mivra-tool scenario: drives the whole app on the virtual clock against the simulated
// peers by a scenario file (docs/scenarios.md). Exit 0 when every expectation held, 1 at
// the first that did not (naming its line and what was seen), 2 on a line it cannot read.
#include <iostream>

#include "app/scenario.h"
#include "command.h"

namespace mivra::tool {
namespace {

const char* kUsageText =
    "usage: mivra-tool scenario FILE [--shots DIR] [--trace]\n"
    "Runs the scenario FILE; \"shoot NAME\" lines write DIR/NAME.png; --trace prints the app's trace.";

int run(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args = argsIn;
    std::string shots;
    takeOption(args, "--shots", shots);
    const bool echo = takeFlag(args, "--trace");
    if (args.size() != 1 || args[0].rfind("--", 0) == 0) {
        std::cerr << kUsageText << "\n";
        return kUsage;
    }
    ScenarioRunner runner(shots);
    runner.print = [](const std::string& line) { std::cout << line << "\n"; };
    runner.setEcho(echo);
    switch (runner.runFile(args[0])) {
        case ScenarioRunner::kPassed:
            return kOk;
        case ScenarioRunner::kFailed:
            return kCheckFailed;
        case ScenarioRunner::kBadLine:
            return kUsage;
    }
    return kUsage;
}

Registrar registrar{Command{"scenario", "drive the whole app by a scenario file", kUsageText, run}};

}  // namespace
}  // namespace mivra::tool
