/*
 * Asks the system-information extension one command word at a time and gathers four of the answers
 * into an XML record. All objects share one context, which initialize() must have made before a
 * question gets a real answer; the last record is kept per object.
 */
#include "native/system_info.h"

#include <sstream>

#include "native/binding_context.h"

namespace mivra {

namespace {
BindingContext& context() {
    static BindingContext c(SystemInfo::kExtensionId, SystemInfo::kContextType);
    return c;
}
}  // namespace

bool SystemInfo::initialize() {
    return context().ensure();
}

// Never makes the context itself: before a successful initialize() the answer is "", the same as
// for a missing answer, so callers can't tell the two apart.
std::string SystemInfo::ask(const char* word) {
    if (!context()) return "";
    const Value answer = context()->call(word, {});
    return answer.isMissing() ? std::string() : answer.toString();
}

std::string SystemInfo::OS_NAME() { return ask("OS_NAME"); }
std::string SystemInfo::OS_VERSION() { return ask("OS_VERSION"); }
std::string SystemInfo::OS_BUILD() { return ask("OS_BUILD"); }
std::string SystemInfo::PRODUCT_MODEL() { return ask("PRODUCT_MODEL"); }
std::string SystemInfo::PRODUCT_BRAND() { return ask("PRODUCT_BRAND"); }
std::string SystemInfo::PRODUCT_NAME() { return ask("PRODUCT_NAME"); }
std::string SystemInfo::PRODUCT_BOARD() { return ask("PRODUCT_BOARD"); }
std::string SystemInfo::PRODUCT_MANUFACTURER() { return ask("PRODUCT_MANUFACTURER"); }

// Without a context the record still has its four children, with empty texts. Building a fresh
// document each time is what leaves earlier records untouched.
std::shared_ptr<const pugi::xml_document> SystemInfo::SystemInfoXML() {
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_node record = doc->append_child(kRecordName.c_str());
    // The writer escapes the free texts (brand, model): nothing from the phone is pasted in.
    const std::pair<const char*, std::string> children[] = {
        {"OS_NAME", OS_NAME()},
        {"OS_VERSION", OS_VERSION()},
        {"PRODUCT_BRAND", PRODUCT_BRAND()},
        {"PRODUCT_MODEL", PRODUCT_MODEL()},
    };
    for (const auto& [name, text] : children) record.append_child(name).text().set(text.c_str());
    last_ = doc;
    return doc;
}

// Raw format adds no indentation or line breaks between the elements.
std::string SystemInfo::toText(const pugi::xml_node& record) {
    std::ostringstream out;
    record.print(out, "", pugi::format_raw);
    return out.str();
}

void SystemInfo::forgetContext() { context().forget(); }

}  // namespace mivra
