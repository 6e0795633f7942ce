/*
 * Builds the shared fuzzing environment once, inside a static initialiser, and hands the same
 * object to every later call.
 */
#include "fuzz_env.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "runtime/storage.h"

namespace mivra::fuzz {

Environment& environment() {
    static Environment* env = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // QGuiApplication keeps references to argc and argv, so both must live as long as it does.
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
        static QTemporaryDir root;
        // Never deleted, so the loop outlives the static scope that refers to it.
        auto* e = new Environment;
        e->appDir = root.path().toStdString() + "/app";
        e->storageDir = root.path().toStdString() + "/storage";
        QDir().mkpath(QString::fromStdString(e->appDir));
        QDir().mkpath(QString::fromStdString(e->storageDir));
        Paths::setAppDir(e->appDir);
        Paths::setStorageDir(e->storageDir);
        static LoopScope scope(e->loop);
        return e;
    }();
    return *env;
}

}  // namespace mivra::fuzz
