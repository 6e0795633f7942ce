/*
 * Keeps a map from class names to factories and builds a new display object on each successful
 * create(). The built-in placeholder card enters it through registerRuntimeSymbols(), which has to
 * run before that name can be created.
 */
#include "runtime/display/symbols.h"

#include "runtime/display/graphics.h"
#include "runtime/display/stage.h"
#include "runtime/display/text_field.h"

namespace mivra {

// Built on the first call, so registration does not depend on the order in which static objects
// are initialised.
SymbolRegistry& SymbolRegistry::instance() {
    static SymbolRegistry registry;
    return registry;
}

void SymbolRegistry::add(const std::string& className, Factory factory) {
    // An empty factory is ignored and leaves an earlier entry in place, so create() can call what
    // it finds without checking it.
    if (factory) factories_[className] = std::move(factory);
}

bool SymbolRegistry::has(const std::string& className) const { return factories_.count(className) != 0; }

DisplayObjectPtr SymbolRegistry::create(const std::string& className) const {
    const auto it = factories_.find(className);
    if (it == factories_.end()) return nullptr;
    return it->second();
}

std::vector<std::string> SymbolRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(factories_.size());
    // The map's key order gives the sorted result; an unordered container would need a sort here.
    for (const auto& [name, f] : factories_) out.push_back(name);
    return out;
}

namespace {
// A card with the app's name, shown before anything else is on the stage.
class Placeholder : public Sprite {
public:
    Placeholder() {
        setName("placeholder");
        auto& g = graphics();
        g.beginFill(0xF4F7F8);
        g.drawRect(0, 0, Stage::kWidth, Stage::kHeight);
        g.endFill();
        g.beginFill(0xFFFFFF);
        g.lineStyle(1, 0xD9E2E7);
        g.drawRoundRect(40, 300, 400, 200, 24);
        g.endFill();
        auto title = std::make_shared<TextField>();
        title->setName("title_txt");
        title->setDefaultTextFormat(TextFormat("AvenirHeavy", 28, 0x0F766E, TextFormat::Align::Center));
        // Same x and width as the card (40, 400), so centred text is centred on the card.
        title->setFieldSize(400, 44);
        title->setPosition(40, 350);
        title->setText("Mivra");
        title->setMouseEnabled(false);
        addChild(title);
        auto caption = std::make_shared<TextField>();
        caption->setName("caption_txt");
        caption->setDefaultTextFormat(TextFormat("Avenir_Next", 16, 0x52606D, TextFormat::Align::Center));
        caption->setFieldSize(400, 30);
        caption->setPosition(40, 410);
        caption->setText("Microcurrent therapy");
        caption->setMouseEnabled(false);
        addChild(caption);
    }
};
}  // namespace

void registerRuntimeSymbols() { SymbolRegistry::instance().add<Placeholder>("Placeholder"); }

}  // namespace mivra
