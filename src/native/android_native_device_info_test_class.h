#pragma once
// The phone-information query: builds, through SystemInfo, the record <deviceInfo> with the
// phone's OS_NAME, OS_VERSION, PRODUCT_BRAND and PRODUCT_MODEL when it is made. Made anew for
// each query; on Android and iOS alike.

#include <memory>

#include <pugixml.hpp>

namespace mivra {

class AndroidNativeDeviceInfoTestClass {
public:
    // traceVisible is kept and has no further effect.
    explicit AndroidNativeDeviceInfoTestClass(bool traceVisible);

    // The record built at construction; an empty node when the system-information extension
    // was unavailable.
    pugi::xml_node deviceInfo() const;
    bool traceVisible() const { return traceVisible_; }

private:
    bool traceVisible_;
    std::shared_ptr<const pugi::xml_document> record_;
};

}  // namespace mivra
