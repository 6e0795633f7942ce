#include "native/perms.h"

#include <exception>

#include "core/stati.h"
#include "core/user_trace.h"
#include "platform/permission_service.h"

namespace mivra {

namespace perm = platform::permission;

bool Perms::traceOn = false;

Perms::State& Perms::state() {
    static State s;
    return s;
}

void Perms::reset() { state() = State{}; }

void Perms::log(const std::string& text) {
    if (traceOn) UserTrace::getInstance().print("Perms_package Perms", Value(text));
}

void Perms::preStart(double osVersion) {
    state().osVersion = osVersion;
    state().sender = std::make_shared<Sender>();
}

bool Perms::serviceSupported() {
    try {
        return platform::PermissionService::instance().isSupported();
    } catch (const std::exception& e) {
        log(std::string("isSupported failed: ") + e.what());
        return false;
    }
}

void Perms::startMe() {
    State& s = state();
    s.allPerms.clear();
    if (s.osVersion >= 12) {
        for (const char* p : {"CAMERA", "BLUETOOTH_SCAN", "BLUETOOTH_CONNECT", "ACCESS_FINE_LOCATION"})
            s.allPerms.push_back(kPrefix + p);
    } else if (s.osVersion >= 6) {
        for (const char* p : {"CAMERA", "ACCESS_COARSE_LOCATION", "ACCESS_FINE_LOCATION"})
            s.allPerms.push_back(kPrefix + p);
    }
    if (!serviceSupported()) return;
    s.evNo = -1;
    s.haveDenials = false;
    s.requestOpen = false;
    nextStep();
}

void Perms::checkAgain() {
    State& s = state();
    s.evNo = -1;
    s.haveDenials = false;
    s.requestOpen = false;
    if (!serviceSupported()) return;
    nextStep();
}

void Perms::nextStep() {
    State& s = state();
    ++s.evNo;
    if (s.evNo < 0 || static_cast<std::size_t>(s.evNo) >= s.allPerms.size()) {
        finish();
        return;
    }
    auto& service = platform::PermissionService::instance();
    const std::string permission = s.allPerms[static_cast<std::size_t>(s.evNo)];
    if (service.hasChangeListener()) service.removeChangeListener();
    service.setPermissions({permission});
    service.addChangeListener([](const platform::PermissionService::ChangeReport& r) { onChange(r.permission, r.status); });
    log(permission);
    check(service.authorisationStatus());
}

void Perms::check(const std::string& status) {
    State& s = state();
    log(status);
    if (status == perm::NOT_DETERMINED || status == perm::SHOULD_EXPLAIN) {
        s.requestOpen = true;
        platform::PermissionService::instance().requestAuthorisation();
    } else if (status == perm::DENIED || status == perm::UNKNOWN || status == perm::RESTRICTED) {
        s.haveDenials = true;
        nextStep();
    } else if (status == perm::AUTHORISED) {
        nextStep();
    }
    // Any other status: the walk waits.
}

void Perms::onChange(const std::string& permission, const std::string& status) {
    State& s = state();
    log("change " + permission + " " + status);
    if (!s.requestOpen || s.evNo < 0 || static_cast<std::size_t>(s.evNo) >= s.allPerms.size()) return;
    if (permission != s.allPerms[static_cast<std::size_t>(s.evNo)]) return;
    if (status == perm::AUTHORISED) {
        s.requestOpen = false;
        nextStep();
    } else if (status == perm::NOT_DETERMINED || status == perm::SHOULD_EXPLAIN || status == perm::DENIED ||
               status == perm::UNKNOWN || status == perm::RESTRICTED) {
        s.requestOpen = false;
        s.haveDenials = true;
        nextStep();
    }
    // A status outside the six: the request stays open.
}

void Perms::finish() {
    State& s = state();
    s.requestOpen = false;
    std::string word;
    if (!s.haveDenials) {
        s.checks = 0;
        Stati::getInstance().setAppStatus(Stati::PERMISSIONOK);
        word = permissionOK;
    } else {
        ++s.checks;
        Stati::getInstance().setAppStatus(Stati::PERMISSIONNOK);
        word = s.checks > kRefusalLimit ? permissionNOKLimit : permissionNOK;
    }
    if (s.sender) s.sender->setMessage(word);
}

}  // namespace mivra
