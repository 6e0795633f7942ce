#pragma once
// How the app asks the system to show its stage: scale mode, alignment, orientation and
// whether touch comes as gestures. Kept as set; the window letterboxes the 480 x 800
// stage whatever they say, and only gestureInput changes what the stage delivers.

#include <string>

namespace mivra {

namespace stage_scale {
inline const std::string EXACT_FIT = "exactFit";
inline const std::string NO_BORDER = "noBorder";
inline const std::string NO_SCALE = "noScale";
inline const std::string SHOW_ALL = "showAll";
}  // namespace stage_scale

namespace stage_align {
inline const std::string TOP = "T";
inline const std::string TOP_LEFT = "TL";
inline const std::string CENTER = "";
}  // namespace stage_align

namespace stage_aspect {
inline const std::string PORTRAIT = "portrait";
inline const std::string LANDSCAPE = "landscape";
inline const std::string ANY = "any";
}  // namespace stage_aspect

struct StageSettings {
    std::string scaleMode = stage_scale::SHOW_ALL;
    std::string align = stage_align::CENTER;
    bool autoOrients = false;
    std::string aspectRatio = stage_aspect::ANY;
    // Touch is delivered as gestures (swipes) too, not only as pointer input.
    bool gestureInput = false;
};

}  // namespace mivra
