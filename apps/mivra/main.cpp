// The app: the controller against the simulated peers (one or two simulated devices on the
// simulated radio, the simulated server in-process, or a running server given by host and
// port). A window when a display is present; offscreen otherwise, writing a picture of every
// screen change to a folder. --symbol CLASS shows one registered symbol instead; --seconds N
// quits after N seconds, --quit-after-first-frame once the first frame is drawn (start-up
// timing).
//
// Any other argument is handed to the app as its invocation (an app link). A second start
// hands its arguments to the app already running and ends.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <iostream>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_assembly.h"
#include "app/assets.h"
#include "app/main.h"
#include "native/uncaught_errors.h"
#include "platform/app_invocations.h"
#include "platform/desktop_facilities.h"
#include "platform/local_invocation_channel.h"
#include "platform/platform_profile.h"

#include "runtime/display/render.h"
#include "runtime/display/stage.h"
#include "runtime/display/symbols.h"
#include "runtime/loop.h"
#include "runtime/timer.h"
#include "runtime/storage.h"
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
    "usage: mivra [--devices 0|1|2] [--battery N] [--firmware TEXT] [--fault NAME] [--language CODE]\n"
    "             [--ios|--android] [--stored-device|--first-start] [--server HOST:PORT] [--shots DIR]\n"
    "             [--seconds N] [--remote-config FILE] [--qr-picture FILE] [--symbol CLASS]\n"
    "             [--quit-after-first-frame] [LINK...]\n"
    "       mivra --help\n"
    "  --devices N           simulated devices on the simulated radio (default 1)\n"
    "  --battery N           their battery in percent\n"
    "  --firmware TEXT       their Bluetooth module firmware\n"
    "  --fault NAME          a fault of device A (drop, drop-all, late, corrupt, corrupt-all, silent,\n"
    "                        charging, disconnect-in-steps)\n"
    "  --language CODE       the phone's first preferred language (de-DE, en-US, ...)\n"
    "  --ios, --android      the phone profile (default Android)\n"
    "  --stored-device       a second start: device A stored, the terms of use accepted\n"
    "  --first-start         a first start, on settings of its own\n"
    "  --server HOST:PORT    a running mivra-server instead of the in-process simulated server\n"
    "  --shots DIR           offscreen: where the pictures of the screen changes go\n"
    "  --symbol CLASS        show the symbol or screen of that class instead of the app\n"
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

bool wholeNumber(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

// The names of the controller's visible children, top-level: a change means a new screen.
std::string screenSignature(const mivra::Main& main) {
    std::string s;
    for (const auto& c : main.children())
        if (c->visible()) s += c->name() + ",";
    return s;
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

    std::string symbolName;
    double seconds = -1;
    bool firstStart = false;
    std::string shotsDir;
    mivra::AssemblyOptions options;
    mivra::platform::DesktopSettings desktop;
    std::vector<std::string> invocation;
    bool quitAfterFirstFrame = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--symbol" && hasValue) {
            symbolName = argv[++i];
        } else if (a == "--seconds" && hasValue) {
            char* end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            if (!end || *end != '\0' || !(seconds >= 0)) return usage();
        } else if (a == "--remote-config" && hasValue) {
            desktop.remoteConfigFile = argv[++i];
            options.keepRemoteConfig = true;
        } else if (a == "--qr-picture" && hasValue) {
            desktop.qrPicture = argv[++i];
        } else if (a == "--devices" && hasValue) {
            if (!wholeNumber(argv[++i], 0, 2, options.devices)) return usage();
        } else if (a == "--battery" && hasValue) {
            if (!wholeNumber(argv[++i], 0, 100, options.battery)) return usage();
        } else if (a == "--firmware" && hasValue) {
            options.firmware = argv[++i];
        } else if (a == "--fault" && hasValue) {
            options.fault = argv[++i];
            const auto& names = mivra::AppAssembly::faultNames();
            if (std::find(names.begin(), names.end(), options.fault) == names.end()) return usage();
        } else if (a == "--language" && hasValue) {
            options.language = argv[++i];
        } else if (a == "--ios" || a == "--android") {
            options.ios = a == "--ios";
        } else if (a == "--stored-device") {
            options.storedDevice = true;
        } else if (a == "--first-start") {
            firstStart = true;
        } else if (a == "--server" && hasValue) {
            const std::string hostPort = argv[++i];
            const auto colon = hostPort.rfind(':');
            if (colon == std::string::npos || colon == 0) return usage();
            options.serverHost = hostPort.substr(0, colon);
            if (!wholeNumber(hostPort.c_str() + colon + 1, 1, 65535, options.serverPort)) return usage();
        } else if (a == "--shots" && hasValue) {
            shotsDir = argv[++i];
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

    // The assets, wherever the app was started from.
    const std::string assets = mivra::findAssetsDir();
    if (assets.empty()) {
        std::cerr << "mivra: no assets (progs.xml) beside the executable or under its install prefix\n";
        return 2;
    }
    mivra::Paths::setAppDir(assets);
    // A first start runs on settings of its own, as on a phone the app was never on.
    QTemporaryDir freshStorage;
    if (firstStart) mivra::Paths::setStorageDir(freshStorage.path().toStdString());

    auto stage = mivra::Stage::create();
    std::unique_ptr<mivra::AppAssembly> assembly;
    if (!symbolName.empty()) {
        auto symbol = mivra::SymbolRegistry::instance().create(symbolName);
        if (!symbol) {
            std::cerr << "mivra: unknown symbol " << symbolName << "\n";
            return 2;
        }
        stage->addChild(symbol);
        mivra::preparePreview(symbolName, *symbol);
        stage->start();
    } else {
        assembly = std::make_unique<mivra::AppAssembly>(options);
        assembly->start();
        stage = assembly->stage();
    }

    // The window draws what changes, when it changes; the stage ticks only while
    // something moves.
    auto window = std::make_unique<mivra::StageWindow>(stage, loop);
    if (quitAfterFirstFrame) window->onFirstFrame = [] { QGuiApplication::quit(); };
    window->show();

    // Offscreen, every screen change is written as a picture (looked at four times a second).
    const bool offscreen = QGuiApplication::platformName() == "offscreen";
    std::unique_ptr<mivra::Timer> shots;
    std::string lastScreen;
    int shot = 0;
    if (offscreen && assembly) {
        if (shotsDir.empty()) shotsDir = mivra::Paths::inStorage("shots");
        QDir().mkpath(QString::fromStdString(shotsDir));
        std::cout << "mivra: offscreen; a picture of every screen change goes to " << shotsDir << "\n";
        shots = std::make_unique<mivra::Timer>(250, 0);
        shots->tick.add([&](int) {
            const std::string screen = screenSignature(*assembly->main());
            if (screen == lastScreen) return;
            lastScreen = screen;
            char name[32];
            std::snprintf(name, sizeof name, "/screen-%03d.png", ++shot);
            const std::string path = shotsDir + name;
            if (mivra::render::stage(*stage).save(QString::fromStdString(path))) std::cout << "shot " << path << "\n";
        });
        shots->start();
    }

    if (seconds >= 0) loop.schedule(seconds * 1000.0, [] { QGuiApplication::quit(); });
    // The controller ends the app through the lifecycle's exit (the quit question's OK).
    const int rc = app.exec();
    shots.reset();
    stage->stop();
    window.reset();
    assembly.reset();
    mivra::UncaughtErrors::stopListening();
    mivra::platform::removeDesktopFacilities();
    return rc;
}
