/*
 * Checks stored objects against real files: data survives a reload, unreadable content is moved
 * aside, and a failed write is reported. A stored object is cached by name, so a test has to call
 * forgetAll() before getLocal() reads the disk again. The file name check at the end needs no
 * storage.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "runtime/storage.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

using StorageTest = test::VirtualClockTest;

TEST_F(StorageTest, StoredObjectSurvivesANewProcess) {
    auto so = StoredObject::getLocal("settings");
    EXPECT_EQ(so, StoredObject::getLocal("settings"));  // one object per name
    so->data().set("savedValue", Value::record({{"kanal", 2}}));
    EXPECT_EQ(so->flush(10000), StoredObject::FlushResult::Flushed);

    // Empties the cache, standing in for a restart. so still holds the old object, so the
    // comparison below cannot be fooled by a reused address.
    StoredObject::forgetAll();
    auto again = StoredObject::getLocal("settings");
    EXPECT_NE(so, again);
    EXPECT_EQ(again->data().get("savedValue").get("kanal").asNumber(), 2);
    EXPECT_FALSE(again->loadProblem());
}

TEST_F(StorageTest, BrokenFileIsKeptAsideAndStartsEmpty) {
    // 100000 records nested in each other around a 1: the syntax is correct, but the depth is
    // refused and reported like broken JSON.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
    deep += "1" + std::string(100000, '}');
    for (const std::string& content : {std::string("{not json"), deep}) {
        SCOPED_TRACE(content.substr(0, 20));
        StoredObject::forgetAll();
        // Clears the files of the previous round; otherwise two files set aside would be found
        // instead of one.
        for (const QString& f : QDir(QString::fromStdString(storageDir())).entryList(QDir::Files))
            QDir(QString::fromStdString(storageDir())).remove(f);
        ASSERT_TRUE(files::writeAtomically(Paths::inStorage("settings.json"), content));
        auto so = StoredObject::getLocal("settings");
        ASSERT_TRUE(so->loadProblem());
        EXPECT_NE(so->loadProblem()->find("broken JSON"), std::string::npos);
        EXPECT_TRUE(so->data().isRecord());
        EXPECT_TRUE(so->data().keys().empty());
        const QStringList aside = QDir(QString::fromStdString(storageDir())).entryList({"settings.json.broken-*"});
        ASSERT_EQ(aside.size(), 1);
        // The file set aside holds the original content unchanged, so nothing the user had is
        // lost.
        EXPECT_EQ(files::read(storageDir() + "/" + aside[0].toStdString()), content);
    }
}

TEST_F(StorageTest, FailedWriteLeavesTheTargetAndSaysWhy) {
    // Ordinary files and directories cannot be created under /proc, so the flush must fail.
    Paths::setStorageDir("/proc/definitely-not-writable");
    auto so = StoredObject::getLocal("x");
    EXPECT_EQ(so->flush(), StoredObject::FlushResult::Failed);
    EXPECT_FALSE(so->lastError().empty());
}

TEST(PlainFileNameTest, RefusesPathsAndControlCharacters) {
    for (const char* ok : {"progs.xml", "AABBCC_progs.bin", "Hilfe 1.png"}) EXPECT_TRUE(isPlainFileName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "x\ny", "..hidden"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
}

}  // namespace
}  // namespace mivra
