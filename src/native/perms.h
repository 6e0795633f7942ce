#pragma once
// The runtime-permission walk: asks the phone's permission service, one permission at a time,
// for what this Android version needs before the app may scan, and reports one result word for
// the whole walk on `sender`: "permissionOK", "permissionNOK" or "permissionNOKLimit".
//
// One walk per app: all state is static. The app status and the refusal count are updated
// before the result word is sent, so a listener may start the next walk (checkAgain) inside
// the delivery. A change report is acted on only while a request is open, and only for the
// permission under consideration.

#include <memory>
#include <string>
#include <vector>

#include "core/sender.h"

namespace mivra {

class Perms {
public:
    static inline const std::string permissionOK = "permissionOK";
    static inline const std::string permissionNOK = "permissionNOK";
    static inline const std::string permissionNOKLimit = "permissionNOKLimit";
    static inline const std::string kPrefix = "android.permission.";
    // Refused walks in a row after which the result becomes "permissionNOKLimit".
    static constexpr int kRefusalLimit = 3;

    Perms() = delete;

    // Stores the Android major version and makes the message carrier. Called once, first.
    static void preStart(double osVersion);
    // Picks the list by version and, when the permission service is supported, walks it.
    static void startMe();
    // Walks the same list again from its first permission; the refusal count is kept.
    static void checkAgain();

    static double osVersion() { return state().osVersion; }
    static const std::vector<std::string>& AllPerms() { return state().allPerms; }
    static int evNo() { return state().evNo; }
    static bool haveDenials() { return state().haveDenials; }
    static int checks() { return state().checks; }
    static const std::shared_ptr<Sender>& sender() { return state().sender; }
    // The walk's local trace switch; off.
    static bool traceOn;

    // Forgets every state, as a new run of the app would (tests).
    static void reset();

private:
    struct State {
        double osVersion = 6;
        std::vector<std::string> allPerms;
        int evNo = -1;
        bool haveDenials = false;
        int checks = 0;
        std::shared_ptr<Sender> sender;
        bool requestOpen = false;  // waiting for the change report of the permission at evNo
    };
    static State& state();
    static bool serviceSupported();
    static void nextStep();
    static void check(const std::string& status);
    static void onChange(const std::string& permission, const std::string& status);
    static void finish();
    static void log(const std::string& text);
};

}  // namespace mivra
