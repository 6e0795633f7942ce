#pragma once
// What the touch-scrolling list needs of a row. Rows are display objects as well;
// the list adds them to its row holder.

#include "runtime/display/text_field.h"
#include "runtime/value.h"

namespace mivra {

class ITouchListItemRenderer {
public:
    virtual ~ITouchListItemRenderer() = default;

    // The row's content, shown as its text.
    virtual const Value& data() const = 0;
    virtual void setData(Value data) = 0;
    // The row's place in its caller's source list.
    virtual int index() const = 0;
    virtual void setIndex(int index) = 0;
    virtual double itemWidth() const = 0;
    virtual void setItemWidth(double w) = 0;
    virtual double itemHeight() const = 0;
    virtual void setItemHeight(double h) = 0;
    virtual const TextFormat& textFormat() const = 0;
    virtual void setTextFormat(const TextFormat& f) = 0;

    // Marks the row with its check dot.
    virtual void selectItem() = 0;
    // Takes the mark away.
    virtual void unselectItem() = 0;
    // Builds the row: sizes in stage units, xOffset is the text's left indent.
    virtual void createItem(double itemHeight, double itemWidth, const TextFormat& textFormat, int index,
                            const std::string& text, double xOffset) = 0;
};

}  // namespace mivra
