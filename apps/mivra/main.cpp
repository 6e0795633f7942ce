// The app. For now it shows a stage with a registered symbol (the placeholder unless
// --symbol names another); the controller comes later. --seconds N quits after N
// seconds, --quit-after-first-frame once the first frame is drawn (start-up timing).
// Without a display it runs offscreen.
//
// Any other argument is handed to the app as its invocation (an app link). A second start
// hands its arguments to the app already running and ends.
#include <QGuiApplication>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "native/uncaught_errors.h"
#include "platform/app_invocations.h"
#include "platform/desktop_facilities.h"
#include "platform/local_invocation_channel.h"
#include "platform/platform_profile.h"

#include "runtime/display/stage.h"
#include "runtime/display/symbols.h"
#include "runtime/loop.h"
#include "stage_window.h"

#include "screens/all_symbols.h"

namespace {
bool isSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// A platform named by the user, or a display to open a window on.
bool hasDisplay() { return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"); }

const char* kUsage =
    "usage: mivra [--symbol CLASS] [--seconds N] [--remote-config FILE] [--qr-picture FILE]\n"
    "             [--quit-after-first-frame] [LINK...]\n"
    "       mivra --help\n"
    "  --symbol CLASS        show the symbol or screen of that class (default: Placeholder)\n"
    "  --seconds N           quit after N seconds\n"
    "  --quit-after-first-frame  quit once the first frame is drawn\n"
    "  --remote-config FILE  read the remote configuration from FILE\n"
    "  --qr-picture FILE     the picture the QR scanner reads\n"
    "  LINK...               an app link's arguments, handed to a running app if there is one\n"
    "  --help                print this text and exit\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    // Asked for, the usage is the answer: printed on the output, and the run succeeds.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
    }
    if (!hasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    std::string symbolName = "Placeholder";
    double seconds = -1;
    mivra::platform::DesktopSettings desktop;
    std::vector<std::string> invocation;
    bool quitAfterFirstFrame = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--symbol" && i + 1 < argc) {
            symbolName = argv[++i];
        } else if (a == "--seconds" && i + 1 < argc) {
            char* end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            if (!end || *end != '\0' || !(seconds >= 0)) return usage();
        } else if (a == "--remote-config" && i + 1 < argc) {
            desktop.remoteConfigFile = argv[++i];
        } else if (a == "--qr-picture" && i + 1 < argc) {
            desktop.qrPicture = argv[++i];
        } else if (a == "--quit-after-first-frame") {
            quitAfterFirstFrame = true;
        } else if (a.rfind("--", 0) == 0) {
            return usage();
        } else {
            invocation.push_back(a);
        }
    }

    // One app per user: a later start only passes its arguments on.
    const std::string channelName = "mivra-app-link-" + std::to_string(::getuid());
    if (mivra::platform::LocalInvocationChannel::handOver(channelName, invocation)) return 0;

    mivra::QtLoop loop;
    mivra::LoopScope scope(loop);
#ifndef NDEBUG
    mivra::platform::PlatformProfile::current().debugBuild = true;
#endif
    mivra::platform::installDesktopFacilities(desktop);
    mivra::UncaughtErrors::listen();
    mivra::platform::LocalInvocationChannel channel(channelName);
    if (!channel.listen()) std::cerr << "mivra: later starts cannot reach this one\n";
    mivra::platform::AppInvocations::instance().invoke(invocation);
    mivra::registerAllSymbols();

    auto stage = mivra::Stage::create();
    auto symbol = mivra::SymbolRegistry::instance().create(symbolName);
    if (!symbol) {
        std::cerr << "mivra: unknown symbol " << symbolName << "\n";
        return 2;
    }
    stage->addChild(symbol);
    mivra::preparePreview(symbolName, *symbol);

    // The window draws what changes, when it changes; the stage ticks only while
    // something moves.
    auto window = std::make_unique<mivra::StageWindow>(stage, loop);
    if (quitAfterFirstFrame) window->onFirstFrame = [] { QGuiApplication::quit(); };
    window->show();
    stage->start();

    if (seconds >= 0) loop.schedule(seconds * 1000.0, [] { QGuiApplication::quit(); });
    const int rc = app.exec();
    stage->stop();
    window.reset();
    mivra::UncaughtErrors::stopListening();
    mivra::platform::removeDesktopFacilities();
    return rc;
}
