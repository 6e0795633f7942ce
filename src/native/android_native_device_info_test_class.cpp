#include "native/android_native_device_info_test_class.h"

#include "core/user_trace.h"
#include "native/system_info.h"

namespace mivra {

namespace {
const char* kTagConstructor =
    "4.1 AndroidNativeDeviceInfoTestClass_package "
    "AndroidNativeDeviceInfoTestClass.AndroidNativeDeviceInfoTestClass";
}  // namespace

AndroidNativeDeviceInfoTestClass::AndroidNativeDeviceInfoTestClass(bool traceVisible)
    : traceVisible_(traceVisible) {
    SystemInfo info;
    if (info.initialize()) {
        UserTrace::getInstance().print(kTagConstructor, Value("mySysInfo: OK"));
        record_ = info.SystemInfoXML();
    } else {
        UserTrace::getInstance().print(kTagConstructor, Value("mySysInfo: NOK"));
    }
}

pugi::xml_node AndroidNativeDeviceInfoTestClass::deviceInfo() const {
    return record_ ? record_->document_element() : pugi::xml_node();
}

}  // namespace mivra
