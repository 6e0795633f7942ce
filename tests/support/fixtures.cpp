/*
 * Points the global app and storage paths at fresh temporary directories while a test runs, then
 * puts the former ones back.
 */
#include "support/fixtures.h"

#include <cstdlib>

#include "runtime/storage.h"

namespace mivra::test {

std::string sourceDir() {
    // A variable that is set but empty still wins over the default.
    if (const char* dir = std::getenv("MIVRA_SOURCE_DIR")) return dir;
    return MIVRA_SOURCE_DIR_DEFAULT;
}

VirtualClockTest::VirtualClockTest()
    : previousAppDir_(Paths::appDir()), previousStorageDir_(Paths::storageDir()) {
    Paths::setAppDir(appDir_.path().toStdString());
    Paths::setStorageDir(storageDir_.path().toStdString());
    StoredObject::forgetAll();
}

// This body runs before the members are destroyed, so the paths are restored before QTemporaryDir
// removes its directories.
VirtualClockTest::~VirtualClockTest() {
    StoredObject::forgetAll();
    Paths::setAppDir(previousAppDir_);
    Paths::setStorageDir(previousStorageDir_);
}

std::string VirtualClockTest::appDir() const { return appDir_.path().toStdString(); }
std::string VirtualClockTest::storageDir() const { return storageDir_.path().toStdString(); }

}  // namespace mivra::test
