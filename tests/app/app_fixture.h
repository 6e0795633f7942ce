#pragma once
// The whole app with its simulated peers on the virtual clock, every trace line kept.

#include <QFile>

#include <memory>
#include <string>
#include <vector>

#include "app/app_assembly.h"
#include "app/main.h"
#include "catalogue/programme.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "platform/lifecycle.h"
#include "runtime/storage.h"
#include "screens/small_controls.h"
#include "support/fixtures.h"

namespace mivra::test {

class AppTest : public VirtualClockTest {
protected:
    AppTest() {
        AppAssembly::freshProcessState();
        QFile::copy(QString::fromStdString(sourceDir() + "/assets/progs.xml"),
                    QString::fromStdString(appDir() + "/progs.xml"));
        listen();
    }
    void listen() {
        lifecycle = &platform::Lifecycle::use<platform::RecordingLifecycle>();
        UserTrace::getInstance().setConsole(true);
        UserTrace::getInstance().setConsoleSink([this](const std::string& l) { traces.push_back(l); });
    }
    // The app ended and the process as fresh as before the first start.
    void restart() {
        app.reset();
        AppAssembly::freshProcessState();
        listen();
    }
    ~AppTest() override {
        app.reset();
        platform::Lifecycle::reset();
        AppAssembly::freshProcessState();
    }

    // Starts the app and lets it run until the catalogue has loaded (and, on a first
    // start, the terms of use show).
    Main& start(AssemblyOptions o = {}) {
        app = std::make_unique<AppAssembly>(o);
        app->start();
        advance(3000);
        return *app->main();
    }
    Main& main() { return *app->main(); }
    static AssemblyOptions stored() {
        AssemblyOptions o;
        o.storedDevice = true;
        return o;
    }

    bool traced(const std::string& part) const {
        for (const auto& l : traces)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int tracedCount(const std::string& part) const {
        int n = 0;
        for (const auto& l : traces) n += l.find(part) != std::string::npos;
        return n;
    }

    std::unique_ptr<AppAssembly> app;
    platform::RecordingLifecycle* lifecycle = nullptr;
    std::vector<std::string> traces;
};

}  // namespace mivra::test
