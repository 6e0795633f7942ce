#pragma once
// Sub-commands of mivra-tool. Output is plain text, one fact a line.
// Exit codes: 0 success, 1 a failed check, 2 bad usage.

#include <functional>
#include <string>
#include <vector>

namespace mivra::tool {

constexpr int kOk = 0;
constexpr int kCheckFailed = 1;
constexpr int kUsage = 2;

struct Command {
    std::string name;     // first word on the command line, e.g. "catalogue"
    std::string summary;  // one line for the tool's help
    std::string usage;    // shown on bad usage
    std::function<int(const std::vector<std::string>& args)> run;  // args after the name
};

// Registers a command at static-initialisation time: `static Registrar r{Command{...}};`
struct Registrar {
    explicit Registrar(Command c);
};

const std::vector<Command>& commands();

// Reads "--name value" from args; removes both when found.
bool takeOption(std::vector<std::string>& args, const std::string& name, std::string& value);
// Reads a bare "--flag"; removes it when found.
bool takeFlag(std::vector<std::string>& args, const std::string& name);

}  // namespace mivra::tool
