/*
 * Reads an image file in a task posted to the loop and draws it at the origin of the picture.
 * load, unload and setImage each advance one generation counter, and a queued read goes on only
 * while the number it captured is still the current one, so the last call wins. Bounds and hit
 * area both follow the pixel size of the image held.
 */
#include "runtime/display/picture.h"

#include <QFile>
#include <QPainter>

#include "runtime/display/display_events.h"
#include "runtime/storage.h"

namespace mivra {

namespace {
// A path inside the app directory: relative, and no part that climbs out of it.
bool isInsideAppDir(const std::string& rel) {
    if (rel.empty() || rel.front() == '/' || rel.front() == '\\') return false;
    if (rel.size() > 1 && rel[1] == ':') return false;  // a drive letter
    std::size_t start = 0;
    while (start <= rel.size()) {
        // Splits at both kinds of slash, so "a/..\b" is refused, while "a..b" passes because only
        // a whole part equal to ".." counts.
        std::size_t end = rel.find_first_of("/\\", start);
        if (end == std::string::npos) end = rel.size();
        const std::string part = rel.substr(start, end - start);
        if (part == "..") return false;
        for (unsigned char ch : part)
            if (ch < 0x20) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

Picture::~Picture() { *alive_ = false; }

void Picture::load(const std::string& relativePath) {
    path_ = relativePath;
    const std::uint64_t generation = ++generation_;
    std::weak_ptr<bool> alive = alive_;
    // Read on the loop, never inside the call, as the original loader answers later.
    Loop::current().post([this, alive, generation, relativePath] {
        // The liveness test must come first: once the picture is destroyed, generation_ may not be
        // read.
        if (alive.expired() || generation != generation_) return;
        const auto keep = weak_from_this().lock();
        if (!isInsideAppDir(relativePath)) {
            dispatchEvent(IOErrorEvent("Error #2035: URL Not Found. URL: " + relativePath));
            return;
        }
        QImage img(QString::fromStdString(Paths::inApp(relativePath)));
        if (img.isNull()) {
            dispatchEvent(IOErrorEvent("Error #2035: URL Not Found. URL: " + relativePath));
            return;
        }
        // Stored before the event, so a COMPLETE listener can already read the size.
        image_ = std::move(img);
        dispatchEvent(Event(DisplayEvent::COMPLETE));
    });
}

void Picture::unload() {
    ++generation_;
    image_ = QImage();
    path_.clear();
}

void Picture::setImage(QImage image) {
    ++generation_;
    image_ = std::move(image);
}

void Picture::paintContent(QPainter& painter) const {
    if (!image_.isNull()) painter.drawImage(QPointF(0, 0), image_);
}

QRectF Picture::ownBounds() const {
    if (image_.isNull()) return {};
    return QRectF(0, 0, image_.width(), image_.height());
}

bool Picture::hitsOwn(QPointF local) const { return ownBounds().contains(local); }

}  // namespace mivra
