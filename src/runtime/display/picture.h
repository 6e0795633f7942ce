#pragma once
// A picture loaded from a PNG or JPEG file of the app directory (storage Paths).
//
// load() returns at once; the file is read later on the loop, and then the picture
// dispatches "complete" (DisplayEvent::COMPLETE) or an IOErrorEvent. The path is
// relative to the app directory; absolute paths and ".." parts are refused (as an
// IOErrorEvent), so a name from the catalogue cannot reach outside it.
// Until loaded the picture has no content (size 0). A second load replaces the first;
// the answer of a load that was replaced is dropped.

#include <QImage>
#include <memory>
#include <string>

#include "runtime/display/display_object.h"
#include "runtime/loop.h"

namespace mivra {

class Picture : public Container {
public:
    Picture() = default;
    ~Picture() override;

    void load(const std::string& relativePath);
    // Drops the image (and any load in flight).
    void unload();
    bool loaded() const { return !image_.isNull(); }
    const std::string& path() const { return path_; }
    const QImage& image() const { return image_; }
    // Sets the image directly (pictures drawn in code, tests).
    void setImage(QImage image);

    void paintContent(QPainter& painter) const override;
    QRectF ownBounds() const override;
    bool hitsOwn(QPointF local) const override;

private:
    std::string path_;
    QImage image_;
    std::uint64_t generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mivra
