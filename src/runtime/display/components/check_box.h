#pragma once
// A check box with a label to its right. A tap toggles it and dispatches a bubbling
// "change" event; setSelected from code dispatches nothing. The whole row, at least
// 64 units high, takes the tap.

#include <memory>
#include <string>

#include "runtime/display/art.h"
#include "runtime/display/display_object.h"
#include "runtime/display/text_field.h"

namespace mivra {

class CheckBox : public Sprite {
public:
    static constexpr double kBox = 28;
    static constexpr double kGap = 12;
    static constexpr double kDefaultWidth = 240;

    explicit CheckBox(const std::string& label = "", bool selected = false, double width = kDefaultWidth);

    bool selected() const { return selected_; }
    void setSelected(bool selected);
    const std::string& label() const { return labelField_->text(); }
    void setLabel(const std::string& text);
    const std::shared_ptr<TextField>& labelField() const { return labelField_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    double width() const override { return w_ * scaleX(); }
    double height() const override { return art::kTouchTarget * scaleY(); }
    void setWidth(double w) override;

private:
    void redraw();

    std::shared_ptr<TextField> labelField_;
    double w_;
    bool selected_;
    bool enabled_ = true;
};

}  // namespace mivra
