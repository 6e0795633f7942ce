/*
 * Checks the walk through the Android permissions the app needs, from the list chosen by system
 * version to the single word that reports the result. Perms keeps its state in statics: preStart()
 * takes the version, startMe() begins the walk and checkAgain() repeats it. A permission that is
 * already decided is passed without a question, while an open one waits for the user's answer to
 * arrive through the loop. The result goes out on the sender's messageChanged signal, after the
 * app status in Stati and the refusal count have been updated.
 */
#include "native/perms.h"

#include <gtest/gtest.h>

#include "core/stati.h"
#include "platform/permission_service.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

namespace perm = platform::permission;
using platform::PermissionService;

const std::string kCamera = "android.permission.CAMERA";
const std::string kCoarse = "android.permission.ACCESS_COARSE_LOCATION";
const std::string kFine = "android.permission.ACCESS_FINE_LOCATION";
const std::string kScan = "android.permission.BLUETOOTH_SCAN";
const std::string kConnect = "android.permission.BLUETOOTH_CONNECT";

// Perms, PermissionService and Stati all keep static state, so each is reset before and after
// every test.
class PermsTest : public test::VirtualClockTest {
protected:
    PermsTest() {
        Perms::reset();
        PermissionService::reset();
        Stati::resetInstance();
    }
    ~PermsTest() override {
        Perms::reset();
        PermissionService::reset();
        Stati::resetInstance();
    }

    // The listener must be added between the two calls, since a walk with nothing to ask ends
    // inside startMe() and its word would be missed. Status and refusal count are noted at the
    // moment the word arrives, which lets a test check that they were updated first.
    void start(double version) {
        Perms::preStart(version);
        Perms::sender()->messageChanged.add([this](const std::string& w) {
            words.push_back(w);
            statusAtWord.push_back(Stati::getInstance().appStatus());
            checksAtWord.push_back(Perms::checks());
        });
        Perms::startMe();
    }
    PermissionService& service() { return PermissionService::instance(); }
    void grantAll(const std::vector<std::string>& all) {
        for (const auto& p : all) service().setStatus(p, perm::AUTHORISED);
    }

    std::vector<std::string> words;
    std::vector<std::string> statusAtWord;
    std::vector<int> checksAtWord;
};

TEST_F(PermsTest, WalkOrderByAndroidVersion) {
    struct Row {
        double version;
        std::vector<std::string> order;
    };
    // Version 12 is the boundary: from there on the two Bluetooth permissions take the place of
    // the coarse location. The camera stays first and the fine location last.
    const std::vector<Row> rows = {
        {6, {kCamera, kCoarse, kFine}},
        {11, {kCamera, kCoarse, kFine}},
        {12, {kCamera, kScan, kConnect, kFine}},
        {14, {kCamera, kScan, kConnect, kFine}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        // Also drops the listener of the row before. Otherwise the second start() would add
        // another and the word would be recorded twice.
        Perms::reset();
        PermissionService::reset();
        words.clear();
        start(row.version);
        EXPECT_EQ(Perms::AllPerms(), row.order);
        // Every question is answered (granted by default), one after the other.
        advance(10000);
        EXPECT_EQ(service().questions(), row.order);
        EXPECT_EQ(words, std::vector<std::string>{"permissionOK"});
    }
}

TEST_F(PermsTest, AllGrantedEndsInsideStartMeWithoutAQuestion) {
    grantAll({kCamera, kScan, kConnect, kFine});
    start(13);
    ASSERT_EQ(words, std::vector<std::string>{"permissionOK"});
    EXPECT_EQ(statusAtWord[0], Stati::PERMISSIONOK) << "the status is set before the word is sent";
    EXPECT_TRUE(service().questions().empty());
    EXPECT_EQ(Perms::checks(), 0);
}

// With no permission to check there is nothing that could be refused, so the walk reports success.
TEST_F(PermsTest, BelowAndroidSixTheEmptyWalkSucceeds) {
    start(5);
    EXPECT_TRUE(Perms::AllPerms().empty());
    EXPECT_EQ(words, std::vector<std::string>{"permissionOK"});
}

TEST_F(PermsTest, ARefusalStillAsksTheRestAndCountsOnce) {
    service().setUserChoice(kCamera, perm::DENIED);
    start(11);
    advance(10000);
    // The camera is refused first, yet the two location permissions are still asked; the refusal
    // shows in the final word and raises the count by one.
    EXPECT_EQ(service().questions(), (std::vector<std::string>{kCamera, kCoarse, kFine}));
    ASSERT_EQ(words, std::vector<std::string>{"permissionNOK"});
    EXPECT_EQ(statusAtWord[0], Stati::PERMISSIONNOK);
    EXPECT_EQ(checksAtWord[0], 1) << "the count is raised before the word is sent";
}

TEST_F(PermsTest, StatusesAtCheckAndInChangeReports) {
    struct Row {
        const char* name;
        std::string decided;  // the status found when the permission is checked
        std::string answer;  // the user's answer if asked
        bool asked;
        std::string word;  // "" while the walk waits
    };
    // A status found at the check either settles the matter or leads to a question, and
    // SHOULD_EXPLAIN asks just as NOT_DETERMINED does. An answer that is still undecided counts as
    // a refusal. A text that is none of the known statuses, such as "limited", ends nothing: the
    // walk stays where it is and sends no word.
    const std::vector<Row> rows = {
        {"authorised", perm::AUTHORISED, "", false, "permissionOK"},
        {"denied", perm::DENIED, "", false, "permissionNOK"},
        {"unknown", perm::UNKNOWN, "", false, "permissionNOK"},
        {"restricted", perm::RESTRICTED, "", false, "permissionNOK"},
        {"explainThenGrant", perm::SHOULD_EXPLAIN, perm::AUTHORISED, true, "permissionOK"},
        {"askedStillUndecided", perm::NOT_DETERMINED, perm::NOT_DETERMINED, true, "permissionNOK"},
        {"askedRestricted", perm::NOT_DETERMINED, perm::RESTRICTED, true, "permissionNOK"},
        {"oddStatusAtCheckWaits", "limited", "", false, ""},
        {"oddAnswerWaits", perm::NOT_DETERMINED, "limited", true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Perms::reset();
        PermissionService::reset();
        words.clear();
        // With the other two granted, the camera alone decides the result of each row.
        grantAll({kCoarse, kFine});
        service().setStatus(kCamera, row.decided);
        if (!row.answer.empty()) service().setUserChoice(kCamera, row.answer);
        start(9);
        advance(10000);
        EXPECT_EQ(!service().questions().empty(), row.asked);
        if (row.word.empty())
            EXPECT_TRUE(words.empty());
        else
            EXPECT_EQ(words, std::vector<std::string>{row.word});
    }
}

TEST_F(PermsTest, ReportsForOtherPermissionsOrWithoutARequestAreIgnored) {
    grantAll({kCoarse, kFine});
    // Keeps the camera question open for a second, which leaves time to send a stray report in
    // between.
    service().setAnswerDelay(1000);
    start(11);
    ASSERT_EQ(Perms::evNo(), 0);
    // A stray report about another permission, and one about the camera: only the request's own counts.
    service().sendChange(kFine, perm::DENIED);
    runDue();
    EXPECT_TRUE(words.empty());
    // Still at the first permission of the walk: the denial of a different one neither moved it on
    // nor counted as a refusal.
    EXPECT_EQ(Perms::evNo(), 0);
    advance(1000);
    EXPECT_EQ(words, std::vector<std::string>{"permissionOK"});
    // After the walk a report changes nothing.
    service().sendChange(kCamera, perm::DENIED);
    runDue();
    EXPECT_EQ(words.size(), 1u);
    EXPECT_EQ(Perms::checks(), 0);
}

TEST_F(PermsTest, RefusalCountReachesTheLimitAndASuccessClearsIt) {
    service().setStatus(kCamera, perm::DENIED);
    grantAll({kCoarse, kFine});
    start(11);
    // The first walk and four repeats make five refusals. The first three report the plain word,
    // and from the fourth on it is the limit word, while the count goes on rising to 5. No clock
    // advance is needed, as a denied camera raises no question.
    for (int i = 0; i < 4; ++i) Perms::checkAgain();
    EXPECT_EQ(words, (std::vector<std::string>{"permissionNOK", "permissionNOK", "permissionNOK",
                                               "permissionNOKLimit", "permissionNOKLimit"}));
    EXPECT_EQ(Perms::checks(), 5);

    // A success sets the count back to 0, so the refusal after it is number one again and not
    // number six.
    service().setStatus(kCamera, perm::AUTHORISED);
    Perms::checkAgain();
    EXPECT_EQ(words.back(), "permissionOK");
    EXPECT_EQ(Perms::checks(), 0);
    service().setStatus(kCamera, perm::DENIED);
    Perms::checkAgain();
    EXPECT_EQ(words.back(), "permissionNOK");
}

TEST_F(PermsTest, TheControllerMayWalkAgainInsideTheDelivery) {
    service().setStatus(kCamera, perm::DENIED);
    grantAll({kCoarse, kFine});
    Perms::preStart(11);
    Perms::sender()->messageChanged.add([this](const std::string& w) {
        words.push_back(w);
        // Starts the next walk while the word of the last one is still being delivered. The
        // nesting ends at the fourth refusal, because the limit word differs from permissionNOK
        // and is not answered with another walk.
        if (w == Perms::permissionNOK) Perms::checkAgain();
    });
    Perms::startMe();
    EXPECT_EQ(words, (std::vector<std::string>{"permissionNOK", "permissionNOK", "permissionNOK",
                                               "permissionNOKLimit"}));
}

TEST_F(PermsTest, WithoutTheServiceNoWalkAndNoWord) {
    service().setSupported(false);
    start(12);
    advance(10000);
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(service().questions().empty());

    service().setSupported(true);
    // The other way to have no service: the support check itself fails. It is handled like a
    // missing service, without a word.
    service().setSupportCheckFails(true);
    Perms::checkAgain();
    advance(10000);
    EXPECT_TRUE(words.empty());
}

}  // namespace
}  // namespace mivra
