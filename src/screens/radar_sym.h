#pragma once
// The scan radar on the controller's stage while the app looks for devices: a title,
// a turning radar animation and a status line for a reason why no search runs. It
// sends nothing; the controller drives it.

#include <memory>
#include <string>

#include "core/clone_text.h"
#include "runtime/display/clip.h"
#include "runtime/display/graphics.h"
#include "runtime/display/text_field.h"

namespace mivra {

class ErrorStrings;

// The radar animation: rings and a sweeping pointer `aniZeiger`, one turn over its
// frames; it plays on by itself from the frame labelled "start".
class radar : public Clip {
public:
    static constexpr int kFrames = 60;  // one turn in two seconds at 30 frames a second
    static constexpr const char* kStartLabel = "start";
    static constexpr double kRadius = 110;

    radar();
    const std::shared_ptr<Sprite>& aniZeiger() const { return pointer_; }

protected:
    void showFrame(int frame) override;

private:
    std::shared_ptr<Sprite> pointer_;
};

class radar_sym : public Clip {
public:
    static constexpr const char* kTitleKey = "radarTitel";

    radar_sym();
    // Hides the status line, shows the radar and plays its animation from "start".
    void startRadar();
    // Hides and stops the animation; title and status line stay as they are.
    void stopRadar();
    // The title in the current language's font (empty: a blank title).
    void setTexte(const std::string& title);
    // Keeps the lookup (owned by the caller) and sets the title to the text of "radarTitel".
    void setErrorStrings(ErrorStrings* texts);
    // The status line in the current language's font; it keeps its visibility, so the
    // caller shows it afterwards.
    void setRadarText(const std::string& text);

    const std::shared_ptr<radar>& radar_Scanseite() const { return radar_; }
    const std::shared_ptr<TextField>& radarTitel_txt() const { return title_; }
    const std::shared_ptr<TextField>& radar_mc_txt() const { return status_; }

private:
    ErrorStrings* texts_ = nullptr;
    std::shared_ptr<radar> radar_;
    std::shared_ptr<TextField> title_, status_;
    cloneText maker_;
};

}  // namespace mivra
