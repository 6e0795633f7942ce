#pragma once
// A text area: a bordered, word-wrapped, multiline text field with its own vertical
// scroll bar, shown only while the text overflows. Editable by default (an input field).

#include <memory>
#include <string>

#include "runtime/display/art.h"
#include "runtime/display/components/scroll_bar.h"
#include "runtime/display/components/sized_sprite.h"
#include "runtime/display/display_object.h"
#include "runtime/display/text_field.h"

namespace mivra {

class TextArea : public SizedSprite {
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

private:
    void resized() override { layout(); }
    void layout();
    void refreshBar();

    std::shared_ptr<TextField> field_;
    std::shared_ptr<ScrollBar> bar_;
};

}  // namespace mivra
