#pragma once
// One row of the touch-scrolling list: a white band with a rule at its foot, the
// row's text at the left, and a select circle at the right that shows a check dot
// while the row is marked.
//
// Pointer down on the text area (the left three quarters) sends "itemPressed" with
// the row, pointer down on the circle "itemSelected"; both on the row itself, at
// the press, before the list hears the press.

#include <memory>
#include <string>

#include "runtime/display/display_object.h"
#include "runtime/display/text_field.h"
#include "screens/touchlist/i_touch_list_item_renderer.h"

namespace mivra {

class TouchListItemRenderer : public Sprite, public ITouchListItemRenderer {
public:
    static constexpr std::uint32_t unSelectedColor = 0xFFFFFF;
    static constexpr std::uint32_t lineColor = 0xC0C0C0;
    static constexpr std::uint32_t textColor = 0x999999;
    static constexpr std::uint32_t magentaColor = 0xFF00FF;

    TouchListItemRenderer();

    const Value& data() const override { return data_; }
    void setData(Value data) override;
    int index() const override { return index_; }
    void setIndex(int index) override { index_ = index; }
    double itemWidth() const override { return itemWidth_; }
    void setItemWidth(double w) override;
    double itemHeight() const override { return itemHeight_; }
    void setItemHeight(double h) override;
    const TextFormat& textFormat() const override { return textFormat_; }
    void setTextFormat(const TextFormat& f) override { textFormat_ = f; }

    void selectItem() override;
    void unselectItem() override;
    void createItem(double itemHeight, double itemWidth, const TextFormat& textFormat, int index,
                    const std::string& text, double xOffset) override;

    bool initialized() const { return initialized_; }
    // True while the check dot lies on top of the select circle.
    bool marked() const;

    // The parts, for the list's owner and for tests; null before the row is drawn.
    const std::shared_ptr<TextField>& textField() const { return textField_; }
    const std::shared_ptr<Sprite>& pressArea() const { return pressArea_; }
    const std::shared_ptr<Sprite>& selectCircle() const { return child_; }
    const std::shared_ptr<Sprite>& checkDot() const { return haken_; }

private:
    void draw();
    void teardown();

    Value data_;
    int index_ = 0;
    double itemWidth_ = 0;
    double itemHeight_ = 0;
    double xOffset_ = 0;
    TextFormat textFormat_;
    bool initialized_ = false;
    std::shared_ptr<TextField> textField_;
    std::shared_ptr<Sprite> pressArea_;
    std::shared_ptr<Sprite> child_;  // the select circle
    std::shared_ptr<Sprite> haken_;  // the check dot
};

}  // namespace mivra
