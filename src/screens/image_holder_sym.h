#pragma once
// The programme gallery: one page per catalogue page, 480 units wide, side by side; each
// page a wave-topped background in the page's colour, an optional picture, a title and
// the programme buttons the catalogue places on it. Until the paired device's state is
// known a white cover with a spinner hides the first page.
//
// A gallery is built once (init) and never updated in place; the controller makes a new
// one for every rebuild of the screens, names it "gallery_items", puts it on the stage
// and only then calls init. Page n is in view when the gallery's x is -480 x (n - 1).

#include <memory>
#include <string>
#include <vector>

#include "core/clone_text.h"
#include "runtime/display/display_object.h"
#include "runtime/display/picture.h"

namespace mivra {

class BackShape;
class circle_in_circle_stage;
class dynButton_sym;

class imageHolder_sym : public Sprite {
public:
    static constexpr double kPageWidth = 480;
    static constexpr int kCoverTop = -60;

    imageHolder_sym();

    void init();
    // Removes the cover and the spinner for good; a second call does nothing.
    void blendeWeg();
    void blendeZu() { setVisible(false); }
    void blendeAuf() { setVisible(true); }
    void bgWeg();
    void bgDa();

    const std::shared_ptr<Sprite>& background_mc() const { return background_; }
    std::shared_ptr<dynButton_sym> button(const std::string& name) const;
    const std::vector<std::shared_ptr<dynButton_sym>>& buttons() const { return buttons_; }
    const std::vector<std::shared_ptr<BackShape>>& pageShapes() const { return pageShapes_; }
    const std::vector<std::shared_ptr<Picture>>& pictures() const { return pictures_; }
    const std::vector<std::shared_ptr<TextField>>& titles() const { return titles_; }
    bool covered() const { return static_cast<bool>(cover_); }
    const std::shared_ptr<BackShape>& cover() const { return cover_; }
    const std::shared_ptr<circle_in_circle_stage>& spinner() const { return spinner_; }

private:
    std::shared_ptr<Sprite> background_;
    std::shared_ptr<BackShape> cover_;
    std::shared_ptr<circle_in_circle_stage> spinner_;
    std::vector<std::shared_ptr<BackShape>> pageShapes_;
    std::vector<std::shared_ptr<Picture>> pictures_;
    std::vector<std::shared_ptr<dynButton_sym>> buttons_;
    std::vector<std::shared_ptr<TextField>> titles_;
    cloneText maker_;
};

}  // namespace mivra
