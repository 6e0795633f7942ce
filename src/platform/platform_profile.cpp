/*
 * Builds the profiles the process can play and turns their version text into numbers. One
 * function-local profile, an Android phone at first, is shared by reference, so a change through
 * current() reaches later callers; reset() assigns over it in place, which keeps held references
 * valid.
 */
#include "platform/platform_profile.h"

#include <cctype>

namespace mivra::platform {

std::string PhoneProfile::platformText() const {
    std::string code = "LNX";
    if (osName == "Android") code = "AND";
    else if (osName == "IOS") code = "IOS";
    std::string numbers;
    int parts = 0;
    std::string part;
    auto flush = [&] {
        if (part.empty()) return;
        numbers += (parts++ ? "," : "") + part;
        part.clear();
    };
    for (char c : osVersion) {
        if (std::isdigit(static_cast<unsigned char>(c))) part.push_back(c);
        else if (c == '.') flush();
        else break;
    }
    flush();
    // Pads to four numbers: "17.2" becomes "17,2,0,0" and an empty version "0,0,0,0". Numbers
    // beyond the fourth are kept.
    for (; parts < 4; ++parts) numbers += parts ? ",0" : "0";
    return code + " " + numbers;
}

int PhoneProfile::majorVersion() const {
    int major = 0;
    bool any = false;
    for (char c : osVersion) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        any = true;
        // Further digits are passed over once the value has six, so the int cannot overflow:
        // "1234567" gives 123456.
        if (major < 100000) major = major * 10 + (c - '0');
    }
    return any ? major : 0;
}

PhoneProfile& PlatformProfile::current() {
    static PhoneProfile profile = android();
    return profile;
}

void PlatformProfile::reset() { current() = android(); }

PhoneProfile PlatformProfile::android() { return PhoneProfile{}; }

PhoneProfile PlatformProfile::iphone() {
    PhoneProfile p;
    p.osName = "IOS";
    p.osVersion = "17.2";
    p.osBuild = "21C62";
    p.brand = "Apple";
    p.model = "iPhone15,2";
    p.productName = "iPhone";
    p.board = "D73AP";
    p.manufacturer = "Apple";
    return p;
}

PhoneProfile PlatformProfile::desktop() {
    PhoneProfile p;
    p.osName = "Linux";
    p.osVersion = "6.1";
    p.osBuild = "";
    p.brand = "";
    p.model = "desktop";
    p.productName = "";
    p.board = "";
    p.manufacturer = "";
    return p;
}

}  // namespace mivra::platform
