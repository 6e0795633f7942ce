#pragma once
// A text area: a bordered, word-wrapped, multiline text field with its own vertical
// scroll bar, shown only while the text overflows. Editable by default (an input field).

#include <memory>
#include <string>

#include "runtime/display/art.h"
#include "runtime/display/components/scroll_bar.h"
#include "runtime/display/display_object.h"
#include "runtime/display/text_field.h"

namespace mivra {

class TextArea : public Sprite {
public:
    static constexpr double kPadding = 8;
    static constexpr double kBarWidth = 20;

    explicit TextArea(double width = 300, double height = 200);
    ~TextArea() override;

    const std::string& text() const { return field_->text(); }
    void setText(const std::string& text);
    // The restricted HTML subset of text fields; it loads nothing.
    std::string htmlText() const { return field_->htmlText(); }
    void setHtmlText(const std::string& html);
    bool editable() const { return field_->type() == TextField::Type::Input; }
    void setEditable(bool editable);

    const std::shared_ptr<TextField>& textField() const { return field_; }
    const std::shared_ptr<ScrollBar>& scrollBar() const { return bar_; }

    double width() const override { return w_ * scaleX(); }
    double height() const override { return h_ * scaleY(); }
    void setWidth(double w) override;
    void setHeight(double h) override;
    void setSize(double w, double h);

private:
    void layout();
    void refreshBar();

    std::shared_ptr<TextField> field_;
    std::shared_ptr<ScrollBar> bar_;
    double w_, h_;
};

}  // namespace mivra
