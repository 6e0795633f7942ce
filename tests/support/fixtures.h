#pragma once
// Shared test fixtures: a virtual clock as the current loop and fresh app and
// storage directories for every test.

#include <QTemporaryDir>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "runtime/loop.h"

namespace mivra::test {

// The repository's root (for assets), from the test environment or the build's idea of it.
std::string sourceDir();

class VirtualClockTest : public ::testing::Test {
protected:
    VirtualClockTest();
    ~VirtualClockTest() override;

    // Advances the virtual clock, running what falls due.
    void advance(double ms) { loop.advance(ms); }
    void runDue() { loop.runDue(); }

    std::string appDir() const;
    std::string storageDir() const;

    VirtualLoop loop;

private:
    LoopScope scope_{loop};
    QTemporaryDir appDir_;
    QTemporaryDir storageDir_;
    std::string previousAppDir_;
    std::string previousStorageDir_;
};

}  // namespace mivra::test
