/*
 * Draws one list row and turns touches on it into list events. createItem() stores the row's
 * values and makes the text field; after that, a change of data or size runs draw(), which
 * rebuilds the background, press area and circle and drops the check dot. Leaving the stage
 * empties the row, so createItem() has to run again before it shows anything.
 */
#include "screens/touchlist/touch_list_item_renderer.h"

#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "screens/touchlist/list_item_event.h"

namespace mivra {

TouchListItemRenderer::TouchListItemRenderer() {
    textFormat_ = TextFormat("Avenir_Next", 22, textColor);
    textFormat_.letterSpacing = 0;
    addEventListener(DisplayEvent::REMOVED_FROM_STAGE, this, [this](Event& e) {
        if (e.target() == this) teardown();
    });
}

void TouchListItemRenderer::setData(Value data) {
    data_ = std::move(data);
    draw();
}

void TouchListItemRenderer::setItemWidth(double w) {
    itemWidth_ = w;
    draw();
}

void TouchListItemRenderer::setItemHeight(double h) {
    itemHeight_ = h;
    draw();
}

void TouchListItemRenderer::createItem(double itemHeight, double itemWidth, const TextFormat& textFormat, int index,
                                       const std::string& text, double xOffset) {
    itemHeight_ = itemHeight;
    itemWidth_ = itemWidth;
    textFormat_ = textFormat;
    index_ = index;
    data_ = Value(text);
    xOffset_ = xOffset;
    // Made once and reused by later calls; draw() adds the press area and the circle after it, so
    // they lie above the text.
    if (!textField_) {
        textField_ = std::make_shared<TextField>();
        textField_->setEmbedFonts(true);
        textField_->setMouseEnabled(false);
        textField_->setSelectable(false);
        textField_->setAntiAliasType(TextField::AntiAlias::Advanced);
        textField_->setAutoSize(TextField::AutoSize::Left);
        addChild(textField_);
    }
    textField_->setDefaultTextFormat(textFormat_);
    initialized_ = true;
    draw();
}

void TouchListItemRenderer::draw() {
    // Before createItem() there is no text field to fill, so the setters only store their values.
    if (!initialized_) return;
    const double w = itemWidth_, h = itemHeight_;

    textField_->setDefaultTextFormat(textFormat_);
    textField_->setText(data_.toString());
    textField_->setX(xOffset_);
    // Dividing by 1.8 instead of 2 lifts the text a little above the middle: h = 100 and a text
    // height of 36 give y = 30, not 32.
    textField_->setY(h / 2 - textField_->height() / 1.8);

    auto& g = graphics();
    g.clear();
    g.beginFill(unSelectedColor, 1);
    g.drawRect(0, 0, w, h);
    g.endFill();
    g.beginFill(lineColor, 1);
    g.drawRect(0, h - 4, w, 2);
    g.endFill();

    // Fresh press area and circle on top; the old check dot goes with the old circle.
    if (pressArea_) removeChild(pressArea_);
    if (child_) removeChild(child_);
    if (haken_) removeChild(haken_);
    haken_.reset();

    pressArea_ = std::make_shared<Sprite>();
    pressArea_->setName("pressArea");
    // Alpha 0 keeps the area unseen while it still takes touches. At w = 480 it spans 0 to 360 and
    // the circle's target 360 to 480, so the two do not overlap.
    pressArea_->graphics().beginFill(0xFFFFFF, 0);
    pressArea_->graphics().drawRect(0, 0, 0.75 * w, h);
    pressArea_->graphics().endFill();
    pressArea_->addEventListener(MouseEvent::MOUSE_DOWN, this, [this](Event&) {
        dispatchEvent(ListItemEvent(ListItemEvent::ITEM_PRESS, this));
    });
    addChild(pressArea_);

    child_ = std::make_shared<Sprite>();
    child_->setName("selectCircle");
    // The circle takes touches over the row's whole right quarter, beside the press area:
    // a finger-sized target (the circle alone is under 30 units across).
    child_->graphics().beginFill(0xFFFFFF, 0);
    child_->graphics().drawRect(0.75 * w, 0, 0.25 * w, h);
    child_->graphics().endFill();
    child_->graphics().lineStyle(2, lineColor, 1);
    child_->graphics().beginFill(0xFFFFFF, 1);
    // For w = 480 and h = 100 the centre is (432, 50) and the radius 22. selectItem() repeats this
    // centre with radius 13, so the two must change together.
    child_->graphics().drawCircle(0.9 * w, 0.5 * h, 0.22 * h);
    child_->graphics().endFill();
    child_->addEventListener(MouseEvent::MOUSE_DOWN, this, [this](Event&) {
        dispatchEvent(ListItemEvent(ListItemEvent::ITEM_SELECTED, this));
    });
    addChild(child_);
}

void TouchListItemRenderer::selectItem() {
    if (!initialized_) return;
    if (haken_) removeChild(haken_);
    haken_ = std::make_shared<Sprite>();
    // The dot covers the circle's middle and would otherwise take the touches meant for it.
    haken_->setMouseEnabled(false);
    haken_->graphics().lineStyle(2, magentaColor, 1);
    haken_->graphics().beginFill(magentaColor, 1);
    haken_->graphics().drawCircle(0.9 * itemWidth_, 0.5 * itemHeight_, 0.13 * itemHeight_);
    haken_->graphics().endFill();
    addChild(haken_);
}

// A redraw is enough, as draw() drops the dot and makes no new one.
void TouchListItemRenderer::unselectItem() { draw(); }

bool TouchListItemRenderer::marked() const {
    return haken_ && numChildren() > 0 && getChildAt(numChildren() - 1) == haken_;
}

// data() is empty after this, so a caller that needs the row's value has to read it before the row
// leaves the stage. Clearing initialized_ keeps later setters from drawing on parts that are gone.
void TouchListItemRenderer::teardown() {
    if (child_) removeChild(child_);
    if (pressArea_) removeChild(pressArea_);
    if (haken_) removeChild(haken_);
    if (textField_) removeChild(textField_);
    child_.reset();
    pressArea_.reset();
    haken_.reset();
    textField_.reset();
    graphics().clear();
    data_ = Value();
    initialized_ = false;
}

}  // namespace mivra
