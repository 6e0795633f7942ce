// mivra-tool render CLASS [--lang XX] --out FILE.png [--width W --height H] [--show] [--crop]
// Makes a symbol or screen by class name, puts it on a stage, runs one frame tick (so
// its first frame has run) and writes the stage as a PNG. --show makes a symbol that
// starts hidden visible; --crop writes only the symbol, cut to its bounds and scaled
// to fit W x H.
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <iostream>

#include "command.h"
#include "core/my_shared_object.h"
#include "core/error_strings.h"
#include "core/stati.h"
#include "runtime/display/render.h"
#include "runtime/display/stage.h"
#include "runtime/display/symbols.h"
#include "runtime/loop.h"
#include "runtime/storage.h"
#include "screens/all_symbols.h"


namespace mivra::tool {
namespace {

bool parseSize(const std::string& text, int& out) {
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
    out = std::stoi(text);
    return out >= 1 && out <= 8192;
}

bool isLanguageCode(const std::string& code) {
    return code.size() >= 2 && code.size() <= 3 &&
           std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalpha(c); });
}

const char* kUsageText =
    "usage: mivra-tool render CLASS [--lang XX] --out FILE.png [--width W --height H] [--show] [--crop]\n"
    "       mivra-tool render --list";

int run(std::vector<std::string> args) {
    std::string out, lang, widthText = "480", heightText = "800";
    takeOption(args, "--out", out);
    takeOption(args, "--lang", lang);
    takeOption(args, "--width", widthText);
    takeOption(args, "--height", heightText);
    const bool list = takeFlag(args, "--list");
    const bool show = takeFlag(args, "--show");
    const bool crop = takeFlag(args, "--crop");
    registerAllSymbols();
    if (list && args.empty()) {
        for (const auto& name : SymbolRegistry::instance().names()) std::cout << name << "\n";
        return kOk;
    }
    int width = 0, height = 0;
    if (args.size() != 1 || out.empty() || !parseSize(widthText, width) || !parseSize(heightText, height)) {
        std::cerr << kUsageText << "\n";
        return kUsage;
    }
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::toupper(c); });
    if (!lang.empty() && !isLanguageCode(lang)) {
        std::cerr << "render: not a language code: " << lang << "\n" << kUsageText << "\n";
        return kUsage;
    }

    // The settings of this run live in a temporary folder: rendering never touches the
    // user's stored settings.
    QTemporaryDir storage;
    if (!storage.isValid()) {
        std::cerr << "render: no temporary folder\n";
        return kCheckFailed;
    }
    Paths::setStorageDir(storage.path().toStdString());
    QtLoop loop;
    LoopScope scope(loop);
    if (!lang.empty()) {
        Stati::getInstance().setSystemsprache(lang);
        MySharedObject::getInstance().setLanguage(lang);
        Storage::setLanguage(lang);
    }

    const std::string& className = args[0];
    auto symbol = SymbolRegistry::instance().create(className);
    if (!symbol) {
        std::cerr << "render: unknown class: " << className << " (--list names them)\n";
        return kUsage;
    }
    auto stage = Stage::create();
    Stati::getInstance().giveStage(stage.get());
    stage->addChild(symbol);
    preparePreview(className, *symbol);
    stage->tick();
    if (show) symbol->setVisible(true);
    QImage image;
    if (crop) {
        const QRectF b = symbol->bounds();
        if (b.isEmpty()) {
            std::cerr << "render: " << className << " draws nothing\n";
            Stati::getInstance().giveStage(nullptr);
            return kCheckFailed;
        }
        image = render::object(*symbol, std::min(width / b.width(), height / b.height()));
    } else {
        image = render::stage(*stage, QSize(width, height));
    }
    Stati::getInstance().giveStage(nullptr);
    if (!image.save(QString::fromStdString(out), "PNG")) {
        std::cerr << "render: cannot write " << out << "\n";
        return kCheckFailed;
    }
    std::cout << "class: " << className << "\n";
    std::cout << "language: " << (lang.empty() ? "-" : lang) << "\n";
    std::cout << "size: " << width << "x" << height << "\n";
    std::cout << "written: " << out << "\n";
    return kOk;
}

const Registrar registrar{Command{
    "render", "writes a PNG of a symbol or screen by class name (--list names them)", kUsageText,
    [](const std::vector<std::string>& args) { return run(args); }}};

}  // namespace
}  // namespace mivra::tool
