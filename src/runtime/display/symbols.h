#pragma once
// The symbol registry: drawn symbols made by class name.
//
// Every library that defines symbols has one function that registers them, called
// explicitly by the programs that need them (static libraries drop unreferenced
// static registrars, so no self-registration): see docs/display-runtime.md.
// Registering a name again replaces its factory.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/display/display_object.h"

namespace mivra {

class SymbolRegistry {
public:
    using Factory = std::function<DisplayObjectPtr()>;

    static SymbolRegistry& instance();

    void add(const std::string& className, Factory factory);
    template <typename T>
    void add(const std::string& className) {
        add(className, [] { return std::make_shared<T>(); });
    }
    bool has(const std::string& className) const;
    // A new symbol, or nullptr for an unknown class name.
    DisplayObjectPtr create(const std::string& className) const;
    template <typename T>
    std::shared_ptr<T> create(const std::string& className) const {
        return std::dynamic_pointer_cast<T>(create(className));
    }
    // Class names in alphabetical order.
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory> factories_;
};

// The runtime's own symbols: "Placeholder" (a labelled card that fills the stage,
// shown by the app before a controller exists).
void registerRuntimeSymbols();

}  // namespace mivra
