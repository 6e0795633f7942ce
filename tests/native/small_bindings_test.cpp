// Location, SystemInfo, the phone-information query and Toast over the platform profile.

#include <gtest/gtest.h>

#include "core/stati.h"
#include "core/user_trace.h"
#include "native/android_native_device_info_test_class.h"
#include "native/location.h"
#include "native/system_info.h"
#include "native/toast.h"
#include "platform/extension_context.h"
#include "platform/platform_profile.h"
#include "platform/small_extensions.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

using platform::Extensions;
using platform::PlatformProfile;

// The bindings and the recording backends behind them keep static state, so everything is reset on
// both sides of each test.
class SmallBindingsTest : public test::VirtualClockTest {
protected:
    SmallBindingsTest() { resetAll(); }
    ~SmallBindingsTest() override { resetAll(); }
    // Forgetting the contexts matters as much as restoring the factories: a kept context would be
    // used again, and a newly set factory would never be asked.
    static void resetAll() {
        Location::forgetContext();
        SystemInfo::forgetContext();
        Toast::forgetContext();
        Extensions::restoreDefaults();
        PlatformProfile::reset();
        platform::ToastBackend::resetRecord();
        platform::LocationBackend::resetRecord();
        platform::SystemInfoBackend::resetRecord();
    }
    // Makes the extension's context fail to be made, counting attempts.
    void breakExtension(const std::string& id) {
        // The factory captures this fixture; the destructor's resetAll() takes it out again.
        Extensions::setFactory(id, [this](const std::string&) -> std::shared_ptr<platform::ExtensionContext> {
            ++attempts;
            return nullptr;
        });
    }
    int attempts = 0;
};

TEST_F(SmallBindingsTest, LocationSharesOneContextAndAnswersFromThePhone) {
    int made = 0;
    // Counts the contexts made and checks that Location asks for the empty context type. The local
    // counter is captured by reference, so the factory must not outlast the test; the destructor
    // sees to that.
    Extensions::setFactory(Location::kExtensionId, [&](const std::string& type) {
        ++made;
        EXPECT_EQ(type, "");
        return std::make_shared<platform::LocationBackend>();
    });
    Location a, b;
    EXPECT_TRUE(a.initialize());
    EXPECT_TRUE(b.initialize());
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(b.isLocationEnabled());
    // Changed after both objects were initialised, so the answer below shows that the profile is
    // read at each question and not kept from the start.
    PlatformProfile::current().locationEnabled = false;
    EXPECT_FALSE(a.isLocationEnabled());
    a.LaunchVornelIscaSettings();
    EXPECT_EQ(platform::LocationBackend::settingsLaunches(), 1);
}

TEST_F(SmallBindingsTest, AFailedInitializeTriesAgainNextTime) {
    breakExtension(Location::kExtensionId);
    Location l;
    EXPECT_FALSE(l.initialize());
    EXPECT_FALSE(l.initialize());
    // Two calls, two attempts: a null context is not remembered as a result, so a later call can
    // still succeed once the factory works.
    EXPECT_EQ(attempts, 2);
    // Without a context the answer is false, although the default profile has location switched
    // on.
    EXPECT_FALSE(l.isLocationEnabled());
    Extensions::restoreDefaults();
    EXPECT_TRUE(l.initialize());
}

// Each call builds a new document by asking the phone for its four values. An earlier record
// therefore keeps its contents when the phone's data change.
TEST_F(SmallBindingsTest, SystemInfoRecordsAreBuiltWithTheWriterAndNeverShared) {
    SystemInfo info;
    ASSERT_TRUE(info.initialize());
    auto first = info.SystemInfoXML();
    EXPECT_EQ(SystemInfo::toText(first->document_element()),
              "<deviceInfo><OS_NAME>Android</OS_NAME><OS_VERSION>13</OS_VERSION>"
              "<PRODUCT_BRAND>google</PRODUCT_BRAND><PRODUCT_MODEL>Pixel 7</PRODUCT_MODEL></deviceInfo>");
    EXPECT_EQ(platform::SystemInfoBackend::questions(), 4);

    // Free texts with markup characters are escaped, not pasted.
    PlatformProfile::current() = PlatformProfile::iphone();
    // A model name full of markup characters. Reading the node gives the text back as it was,
    // while the serialised form must hold it escaped, so that "<b>" appears as "&lt;b&gt;".
    PlatformProfile::current().model = "<b>&\"x\"</b>";
    auto second = info.SystemInfoXML();
    EXPECT_EQ(platform::SystemInfoBackend::questions(), 8) << "each record asks again";
    EXPECT_EQ(std::string(second->document_element().child("OS_NAME").text().get()), "IOS");
    EXPECT_EQ(std::string(second->document_element().child("PRODUCT_MODEL").text().get()), "<b>&\"x\"</b>");
    EXPECT_NE(SystemInfo::toText(second->document_element()).find("&lt;b&gt;&amp;"), std::string::npos);
    // The first record is unchanged; the last one is kept.
    EXPECT_EQ(std::string(first->document_element().child("OS_NAME").text().get()), "Android");
    // Compares the pointers: the object keeps the very document it returned last, not a copy.
    EXPECT_EQ(info.lastRecord(), second);

    // Build and manufacturer can be asked for directly, although the XML record does not contain
    // them.
    EXPECT_EQ(info.OS_BUILD(), "21C62");
    EXPECT_EQ(info.PRODUCT_MANUFACTURER(), "Apple");
}

TEST_F(SmallBindingsTest, PhoneInformationQuery) {
    std::vector<std::string> lines;
    auto& trace = UserTrace::getInstance();
    const bool console = trace.console();
    trace.setConsole(true);
    trace.setConsoleSink([&lines](const std::string& line) { lines.push_back(line); });
    // Each comparison adds 0 or 1, so the sum is the number of lines holding the full prefix and
    // text. A missing line and a doubled one both fail.
    const auto tracedOnce = [&lines](const std::string& text) {
        int n = 0;
        for (const auto& l : lines)
            n += l.find("4.1 AndroidNativeDeviceInfoTestClass_package "
                        "AndroidNativeDeviceInfoTestClass.AndroidNativeDeviceInfoTestClass >> " + text) !=
                 std::string::npos;
        return n == 1;
    };

    AndroidNativeDeviceInfoTestClass ok(true);
    EXPECT_TRUE(tracedOnce("mySysInfo: OK"));
    ASSERT_TRUE(ok.deviceInfo());
    EXPECT_STREQ(ok.deviceInfo().name(), "deviceInfo");
    EXPECT_STREQ(ok.deviceInfo().child("OS_VERSION").text().get(), "13");
    // The controller keeps it in the state registry.
    Stati::getInstance().setDevice_XML(ok.deviceInfo());
    EXPECT_STREQ(Stati::getInstance().device_XML().child("PRODUCT_MODEL").text().get(), "Pixel 7");

    // The query above left a working shared context behind. Unless it is forgotten, the broken
    // factory would not be asked and the second query would succeed too.
    SystemInfo::forgetContext();
    breakExtension(SystemInfo::kExtensionId);
    AndroidNativeDeviceInfoTestClass none(false);
    EXPECT_FALSE(none.deviceInfo());
    EXPECT_TRUE(tracedOnce("mySysInfo: NOK"));
    // The sink fills a local vector, so it is removed before the test returns.
    trace.setConsoleSink(nullptr);
    trace.setConsole(console);
}

TEST_F(SmallBindingsTest, ToastPassesItsValuesUnchanged) {
    EXPECT_TRUE(Toast::isSupported());
    Toast::show("Hallo");
    Toast::show("Lang", 2000, Toast::BOTTOM, 5, -7);
    const auto& shown = platform::ToastBackend::shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].message, "Hallo");
    // The short call fills in a display time of 1, gravity 0 and no offsets. The long one hands
    // over its own values, with BOTTOM arriving as 80 and the negative offset kept.
    EXPECT_EQ(shown[0].displaytime, 1);
    EXPECT_EQ(shown[0].gravity, 0);
    EXPECT_EQ(shown[0].xOffset, 0);
    EXPECT_EQ(shown[0].yOffset, 0);
    EXPECT_EQ(shown[1].displaytime, 2000);
    EXPECT_EQ(shown[1].gravity, 80);
    EXPECT_EQ(shown[1].xOffset, 5);
    EXPECT_EQ(shown[1].yOffset, -7);
}

TEST_F(SmallBindingsTest, ToastByPlatform) {
    struct Row {
        const char* name;
        platform::PhoneProfile profile;
        bool supported;
    };
    const std::vector<Row> rows = {
        {"android", PlatformProfile::android(), true},
        {"iphone", PlatformProfile::iphone(), true},
        {"desktop", PlatformProfile::desktop(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Support is looked up at each call, so replacing the profile is enough and no context has
        // to be forgotten.
        PlatformProfile::current() = row.profile;
        EXPECT_EQ(Toast::isSupported(), row.supported);
        if (row.supported) {
            EXPECT_NO_THROW(Toast::show("x"));
        } else {
            try {
                Toast::show("x");
                // Reached if show() returns normally on an unsupported platform; without it a
                // missing exception would go unnoticed.
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Toast is not supported on this platform");
            }
        }
    }
    // The platform text is a short system name followed by four version numbers, with zeros for
    // the parts a profile lacks. The major version is the first of them.
    EXPECT_EQ(PlatformProfile::android().platformText(), "AND 13,0,0,0");
    EXPECT_EQ(PlatformProfile::iphone().platformText(), "IOS 17,2,0,0");
    EXPECT_EQ(PlatformProfile::iphone().majorVersion(), 17);
}

}  // namespace
}  // namespace mivra
