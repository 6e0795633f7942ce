/*
 * Drives the stored settings through their accessors and compares what they return with the record
 * underneath, because reading a setting can itself create or complete that record. The fixture
 * plays a process restart by dropping the singletons and the in-memory store, so what survives was
 * read back from the storage directory. Later tests damage the settings file and let the registry
 * write into the same record, to show when changes reach the disk.
 */
#include <QDir>

#include <gtest/gtest.h>

#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

class SettingsTest : public test::VirtualClockTest {
protected:
    SettingsTest() { restart(); }
    ~SettingsTest() override {
        MySharedObject::resetInstance();
        Stati::resetInstance();
        UserTrace::resetInstance();
    }
    // A new process over the same storage directory.
    void restart() {
        MySharedObject::resetInstance();
        Stati::resetInstance();
        UserTrace::resetInstance();
        // Resetting the instances does not stand in for this call: forgetting the loaded store
        // makes the next access read the file again, and changes not yet flushed are lost here.
        StoredObject::forgetAll();
        UserTrace::getInstance().setConsole(true);
        UserTrace::getInstance().setConsoleSink([this](const std::string& l) { lines.push_back(l); });
    }
    static MySharedObject& so() { return MySharedObject::getInstance(); }
    // Reads the raw record past the accessors, so that a check does not set off the fallbacks it
    // is meant to observe.
    Value rec() { return so().SO()->data().get("savedValue"); }
    std::vector<std::string> lines;
};

TEST_F(SettingsTest, FirstAccessDecidesTheFallbacks) {
    struct Row {
        const char* name;
        std::function<Value()> firstAccess;
        Value expected;
        const char* key;  // what the record holds for that key afterwards
    };
    // The lambdas delay each read until the loop has cleared the record. An accessor that finds no
    // record makes one holding its own fallback: kanal() returns and stores 0, whereas a record
    // made by address() has kanal 1.
    const std::vector<Row> rows = {
        {"kanal", [] { return Value(so().kanal()); }, 0, "kanal"},
        {"address", [] { return Value(*so().address()); }, "00:00:00:00:00:00", "address"},
        {"eolValue", [] { return Value(so().eolValue()); }, -1, "eolvalue"},
        {"origin", [] { return Value(so().origin()); }, "", "origin"},
        {"address_B", [] { return Value(*so().address_B()); }, "00:00:00:00:00:00", "address_B"},
        {"modus", [] { return Value(so().modus()); }, 1, "modus"},
        {"sound", [] { return Value(so().sound()); }, true, "sound"},
    };
    for (const auto& row : rows) {
        so().clear();
        EXPECT_TRUE(so().testSVundefined());
        EXPECT_EQ(row.firstAccess(), row.expected) << row.name;
        EXPECT_EQ(rec().get(row.key), row.expected) << row.name;
        EXPECT_EQ(rec().get("runmode"), Value(1)) << row.name;  // every other creation value is there
        EXPECT_EQ(rec().get("compliancearray").size(), 0u) << row.name;
    }
    so().clear();
    EXPECT_EQ(*so().address(), "00:00:00:00:00:00");
    EXPECT_EQ(so().kanal(), 1);                        // the creation value this time
    EXPECT_FALSE(so().address_B().has_value());        // a record made by another accessor has none
}

// savedValue() already yields an empty record, so address() returns no value instead of the zero
// address, yet still fills in the creation values. Hence eolValue is 0 here, not the -1 of its own
// first access.
TEST_F(SettingsTest, EmptyRecordThenAddressFillsAllButTheAddress) {
    EXPECT_TRUE(so().savedValue().keys().empty());
    EXPECT_FALSE(so().address().has_value());
    EXPECT_EQ(rec().get("kanal"), Value(1));
    EXPECT_EQ(so().eolValue(), 0);
}

TEST_F(SettingsTest, MissingKeysInAnExistingRecord) {
    so().setSavedValue(Value::record({{"kanal", 2}}));
    // A key missing from an existing record gives another default than a missing record: modus is
    // 0 instead of 1, and sound is false instead of true.
    EXPECT_EQ(so().modus(), 0);
    EXPECT_FALSE(so().sound());
    EXPECT_EQ(so().eolValue(), -1);
    EXPECT_EQ(rec().get("eolvalue"), Value(-1));  // written and flushed
    EXPECT_EQ(so().configType(), "");
    EXPECT_TRUE(rec().has("configType"));
}

TEST_F(SettingsTest, TopLevelKeysAndClear) {
    so().setBeginner(false);
    EXPECT_TRUE(so().disclaimer());  // never stored: true, and beginner goes back on
    EXPECT_TRUE(so().beginner());
    EXPECT_FALSE(so().grid());
    EXPECT_TRUE(so().testLANundefined());
    EXPECT_FALSE(so().language().has_value());
    so().setLanguage("FR");
    so().setProgrammString("3/Relax");
    so().setAddress("AA:BB:CC:DD:EE:FF");
    // The address just set gives clear() a savedValue to remove; language and programmString sit
    // beside that record and must stay.
    so().clear();
    EXPECT_TRUE(so().testSVundefined());
    EXPECT_EQ(so().language(), "FR");
    EXPECT_EQ(so().programmString(), "3/Relax");
    EXPECT_TRUE(so().disclaimer());
}

TEST_F(SettingsTest, EveryChangeSurvivesARestart) {
    so().setAddress("AA:BB:CC:DD:EE:FF");
    so().setAddress_B("11:22:33:44:55:66");
    so().setModus(2);
    so().setSound(false);
    so().setEolValue(12);
    so().setDisclaimer(false);
    so().setGrid(true);
    so().setLanguage("RU");
    so().addcompliancedata("a/1");
    so().addcompliancedata("b/2");
    // Taken before the restart and read after it: the handle keeps its two entries although the
    // store it came from has been forgotten.
    Value pending = so().compliancedata();
    restart();
    EXPECT_EQ(so().address(), "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(so().address_B(), "11:22:33:44:55:66");
    EXPECT_EQ(so().modus(), 2);
    EXPECT_FALSE(so().sound());
    EXPECT_EQ(so().eolValue(), 12);
    EXPECT_FALSE(so().disclaimer());
    EXPECT_TRUE(so().grid());
    EXPECT_EQ(so().language(), "RU");
    EXPECT_EQ(so().compliancedata(), Value::list({"a/1", "b/2"}));
    EXPECT_EQ(pending.size(), 2u);
}

TEST_F(SettingsTest, ComplianceListIsTheStoredListItself) {
    so().addcompliancedata("x");
    Value list = so().compliancedata();
    // The returned Value shares the stored list, so editing it edits the settings: one entry less
    // here leaves none there.
    list.removeAt(0);
    EXPECT_EQ(so().compliancedata().size(), 0u);
}

TEST_F(SettingsTest, BrokenSettingsFileIsKeptAsideAndTraced) {
    so().setModus(2);
    MySharedObject::resetInstance();
    // The valid file with modus 2 is on disk by now. Memory must be emptied before the garbage is
    // written, or the next read would never look at the file.
    StoredObject::forgetAll();
    ASSERT_TRUE(files::writeAtomically(storageDir() + "/application-name.json", "\x01garbage"));
    EXPECT_EQ(so().modus(), 1);  // starts empty
    const QStringList aside = QDir(QString::fromStdString(storageDir())).entryList({"application-name.json.broken-*"});
    EXPECT_EQ(aside.size(), 1);
    bool traced = false;
    for (const auto& l : lines) traced |= l.find("settings unreadable") != std::string::npos;
    EXPECT_TRUE(traced);
}

TEST_F(SettingsTest, RegistryPassThroughsShareTheRecordAndFlushLater) {
    Stati& stati = Stati::getInstance();
    so().address();
    stati.setSoStatus(so().SO());
    lines.clear();
    stati.setKanal(2);
    EXPECT_EQ(so().kanal(), 2);  // the same in-memory record at once
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("64.23 Stati_package Stati.kanal setter >> set Kanal: 2")) << lines[0];

    restart();
    EXPECT_EQ(so().kanal(), 1);  // not flushed by the registry

    // restart() dropped the instance that stati refers to, so the new registry is fetched and
    // given the stored object again.
    Stati::getInstance().setSoStatus(so().SO());
    Stati::getInstance().setModus(2);
    so().setSound(true);  // any flush of the store takes it along
    restart();
    EXPECT_EQ(so().modus(), 2);
}

}  // namespace
}  // namespace mivra
