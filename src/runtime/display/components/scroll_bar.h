#pragma once
// A vertical scroll bar bound to a text field.
//
// The bar scrolls its target field by lines: the arrows by one line, a press on the
// track above or below the thumb by a page, dragging the thumb to any line. It follows
// the field by itself (the field's "scroll" event) and draws the thumb for the part of
// the text that shows. It is enabled exactly when the text overflows the field (the
// field has more than one scroll position); a disabled bar shows no thumb and takes no
// presses. Binding a new field drops the old one; the bar holds its field weakly, so a
// screen that replaces the field must bind the new one.

#include <memory>

#include "runtime/display/art.h"
#include "runtime/display/components/sized_sprite.h"
#include "runtime/display/display_object.h"
#include "runtime/display/text_field.h"

namespace mivra {

class ScrollBar : public SizedSprite {
public:
    static constexpr double kDefaultWidth = 30;
    static constexpr double kDefaultArrowHeight = 30;
    static constexpr double kMinThumb = 40;

    explicit ScrollBar(double height = 200, double width = kDefaultWidth);
    ~ScrollBar() override;

    // nullptr unbinds. Updates the bar at once.
    void setScrollTarget(const std::shared_ptr<TextField>& field);
    std::shared_ptr<TextField> scrollTarget() const { return target_.lock(); }

    bool arrowsVisible() const { return arrowsVisible_; }
    void setArrowsVisible(bool visible);
    double arrowHeight() const { return arrowHeight_; }
    void setArrowHeight(double h);

    // Reads the field again and redraws (the bar also does this on every scroll of it).
    void update();
    // The field is bound and its text overflows.
    bool enabled() const;

    // The field's first shown line (1-based); 1 without a field.
    int scrollPosition() const;
    void setScrollPosition(int line);
    void scrollBy(int lines);
    // Lines the field shows at once (at least 1).
    int pageSize() const;

    // The thumb's place on the track, in the bar's units (empty when disabled).
    QRectF thumbRect() const;
    QRectF trackRect() const;

    // Children, for tests and screens: "up_arrow", "down_arrow", "track", "thumb".
    const std::shared_ptr<Sprite>& upArrow() const { return up_; }
    const std::shared_ptr<Sprite>& downArrow() const { return down_; }
    const std::shared_ptr<Sprite>& track() const { return track_; }
    const std::shared_ptr<Sprite>& thumb() const { return thumb_; }

private:
    void resized() override { redraw(); }
    void redraw();
    void unbind();
    void trackPressed(double localY);
    void dragTo(double localY);
    double localY(const Event& e) const;

    std::weak_ptr<TextField> target_;
    std::shared_ptr<Sprite> up_, down_, track_, thumb_;
    double arrowHeight_ = kDefaultArrowHeight;
    bool arrowsVisible_ = true;
    bool dragging_ = false;
    double dragOffset_ = 0;  // where on the thumb the press landed
};

}  // namespace mivra
