// mivra-tool render CLASS [--lang XX] --out FILE.png [--width W --height H] [--crop]
// Makes a symbol or screen by class name, puts it on a stage over the backdrop it stands
// on in the app, in the state the app gives it (with its texts), runs one frame tick (so
// its first frame has run), shows it (also a symbol that starts hidden) and writes the
// stage as a PNG. A small control stands in the middle of the stage, unless it is made
// where the app shows it (the header). --crop writes only
// the symbol, cut to its bounds and scaled to fit W x H. A picture in which the symbol
// does not stand out from its backdrop is written all the same, but the run fails (exit
// 1) with a line that says so: a blank picture is a fault of the symbol or its preview.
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

// Pixels that must stand out from the backdrop on a 480 x 800 picture: about one short
// caption's worth, so that a symbol drawing only a faint or same-coloured mark counts as blank.
constexpr double kLeastInk = 40;

// A control smaller than the stage, made at the stage's corner, goes to its middle.
void centreSmallSymbol(DisplayObject& symbol) {
    const QRectF b = symbol.bounds();
    if (b.isEmpty() || symbol.x() != 0 || symbol.y() != 0) return;
    if (b.width() > 0.8 * Stage::kWidth || b.height() > 0.8 * Stage::kHeight) return;
    symbol.setPosition(Stage::kWidth / 2 - b.center().x(), Stage::kHeight / 2 - b.center().y());
}

const char* kUsageText =
    "usage: mivra-tool render CLASS [--lang XX] --out FILE.png [--width W --height H] [--crop]\n"
    "       mivra-tool render --list";

int run(std::vector<std::string> args) {
    std::string out, lang, widthText = "480", heightText = "800";
    takeOption(args, "--out", out);
    takeOption(args, "--lang", lang);
    takeOption(args, "--width", widthText);
    takeOption(args, "--height", heightText);
    const bool list = takeFlag(args, "--list");
    takeFlag(args, "--show");  // accepted from older scripts: every symbol is shown now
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
    symbol->setVisible(true);
    if (!previewKeepsPlace(className)) centreSmallSymbol(*symbol);
    if (auto backdrop = previewBackdrop(className, *symbol)) stage->addChildAt(backdrop, 0);

    // The picture, and the same without the symbol: what the symbol adds to its backdrop.
    auto picture = [&] {
        if (!crop) return render::stage(*stage, QSize(width, height));
        const QRectF b = symbol->bounds();
        if (b.isEmpty()) return QImage();
        return render::object(*symbol, std::min(width / b.width(), height / b.height()));
    };
    const QImage image = picture();
    symbol->setVisible(false);
    QImage ground = crop ? QImage(image.size(), QImage::Format_ARGB32) : picture();
    if (crop) ground.fill(Qt::transparent);
    symbol->setVisible(true);
    // At least a short word's worth of pixels, in proportion to the picture's size.
    const int least = std::max(1, static_cast<int>(kLeastInk * image.width() * image.height() /
                                                    (Stage::kWidth * Stage::kHeight)));
    const bool blank = image.isNull() || render::standingOut(image, ground) < least;
    Stati::getInstance().giveStage(nullptr);
    if (!image.isNull() && !image.save(QString::fromStdString(out), "PNG")) {
        std::cerr << "render: cannot write " << out << "\n";
        return kCheckFailed;
    }
    std::cout << "class: " << className << "\n";
    std::cout << "language: " << (lang.empty() ? "-" : lang) << "\n";
    std::cout << "size: " << width << "x" << height << "\n";
    if (!image.isNull()) std::cout << "written: " << out << "\n";
    if (blank && previewSeeThrough(className)) {
        std::cout << "see-through: " << className << " adds nothing to its backdrop by design\n";
    } else if (blank) {
        std::cerr << "render: " << className << " shows nothing on its backdrop (blank picture)\n";
        return kCheckFailed;
    }
    return kOk;
}

const Registrar registrar{Command{
    "render", "writes a PNG of a symbol or screen by class name (--list names them)", kUsageText,
    [](const std::vector<std::string>& args) { return run(args); }}};

}  // namespace
}  // namespace mivra::tool
