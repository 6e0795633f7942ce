#pragma once
// The scenario runner: a small line language that drives the whole app on the virtual
// clock against the simulated peers, one fact a line (docs/scenarios.md lists every word).
//
// A run ends at the first failed expectation (result kFailed, naming its line and what was
// seen) or at the first line it cannot read (kBadLine); otherwise kPassed. Each run has its
// own storage folder, its own settings and fresh singletons.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mivra {

class AppAssembly;
class VirtualLoop;

class ScenarioRunner {
public:
    enum Result { kPassed = 0, kFailed = 1, kBadLine = 2 };

    // shotsDir: where "shoot" writes its pictures ("" writes none).
    explicit ScenarioRunner(std::string shotsDir = "");
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // One line of output per fact (passed expectations, the failure, the summary).
    std::function<void(const std::string&)> print;

    // Every trace line of the app goes to print too.
    void setEcho(bool on);

    Result runText(const std::string& text);
    Result runFile(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mivra
