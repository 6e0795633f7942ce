#pragma once
// The binding to the system-information extension: names and versions of the phone's
// operating system and product, and the phone-information record built from them. One
// extension context for the whole process, made by the first successful initialize().

#include <memory>
#include <string>

#include <pugixml.hpp>

namespace mivra {

class SystemInfo {
public:
    static inline const std::string version = "1.0.0.6";
    static inline const std::string kExtensionId = "de.quillmoor.SystemInfo";
    static inline const std::string kContextType = "";
    static inline const std::string kEntryPoint = "SystemInfoFunctions";
    static inline const std::string kRecordName = "deviceInfo";

    // True once the context exists; a failed attempt answers false and the next one tries again.
    bool initialize();

    // Each asks the extension with its own name as the command word; "" without a context.
    std::string OS_NAME();
    std::string OS_VERSION();
    std::string OS_BUILD();
    std::string PRODUCT_MODEL();
    std::string PRODUCT_BRAND();
    std::string PRODUCT_NAME();
    std::string PRODUCT_BOARD();
    std::string PRODUCT_MANUFACTURER();

    // A new phone-information record: <deviceInfo> with OS_NAME, OS_VERSION, PRODUCT_BRAND and
    // PRODUCT_MODEL, asked in that order. It is also kept as this object's last record; a record
    // handed out before is never changed.
    std::shared_ptr<const pugi::xml_document> SystemInfoXML();
    std::shared_ptr<const pugi::xml_document> lastRecord() const { return last_; }

    // The record's compact text form, as written by the XML writer.
    static std::string toText(const pugi::xml_node& record);

    static void forgetContext();

private:
    std::string ask(const char* word);
    std::shared_ptr<const pugi::xml_document> last_;
};

}  // namespace mivra
