// The app. For now it shows a stage with a registered symbol (the placeholder unless
// --symbol names another); the controller comes later. --seconds N quits after N
// seconds, --quit-after-first-frame once the first frame is drawn (start-up timing).
// Without a display it runs offscreen.
#include <QGuiApplication>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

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

int usage() {
    std::cerr << "usage: mivra [--symbol CLASS] [--seconds N] [--quit-after-first-frame]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (!hasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    std::string symbolName = "Placeholder";
    double seconds = -1;
    bool quitAfterFirstFrame = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--symbol" && i + 1 < argc) {
            symbolName = argv[++i];
        } else if (a == "--seconds" && i + 1 < argc) {
            char* end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            if (!end || *end != '\0' || !(seconds >= 0)) return usage();
        } else if (a == "--quit-after-first-frame") {
            quitAfterFirstFrame = true;
        } else {
            return usage();
        }
    }

    mivra::QtLoop loop;
    mivra::LoopScope scope(loop);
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
    return rc;
}
