#pragma once
// A timeline clip: a sprite with numbered frames (1 .. totalFrames), frame labels,
// frame scripts and a first-frame hook.
//
// Symbols drawn in code say what a frame shows by overriding showFrame(n) (called
// whenever the playhead lands on a new frame), or by listening to frameChanged.
//
// Order of one stage tick (Stage::tick): (1) "enterFrame" to every listener on the
// tree, parents before children; (2) every playing clip on the tree moves one frame
// on (wrapping after the last) and runs that frame's script; (3) clips that are on
// the stage and have not had their first frame yet run their first-frame hook, then
// their frame-1 script. A clip's first frame therefore comes on the first tick after
// it joined the stage: after its constructor and after "addedToStage".
//
// gotoAndStop / gotoAndPlay to another frame show it and run its script at once; to
// the current frame they change nothing but the playing state. Playing wakes the
// stage's ticks (Stage::requestFrames).

#include <functional>
#include <map>
#include <string>

#include "runtime/display/display_object.h"
#include "runtime/signal.h"

namespace mivra {

class Clip : public Sprite {
public:
    explicit Clip(int totalFrames = 1);

    int totalFrames() const { return totalFrames_; }
    void setTotalFrames(int n);
    int currentFrame() const { return frame_; }
    // The label of the current frame or, when it has none, of the nearest labelled
    // frame before it; "" when there is none.
    std::string currentLabel() const;
    // The label of exactly the current frame, "" when it has none.
    std::string currentFrameLabel() const;
    void addFrameLabel(const std::string& label, int frame);
    // The frame of a label, 0 when unknown.
    int frameOfLabel(const std::string& label) const;

    // Unknown labels and frames outside 1..totalFrames change nothing and return false.
    bool gotoAndStop(int frame);
    bool gotoAndStop(const std::string& label);
    bool gotoAndPlay(int frame);
    bool gotoAndPlay(const std::string& label);
    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    void nextFrame();
    void prevFrame();

    // Runs when the playhead enters the frame (one script a frame; a new one replaces it).
    void addFrameScript(int frame, std::function<void()> script);
    // Runs once, on the clip's first frame (see the order above).
    void setFirstFrameHook(std::function<void()> hook) { firstFrameHook_ = std::move(hook); }
    bool hadFirstFrame() const { return firstFrameDone_; }

    // The frame just shown.
    Signal<int> frameChanged;

protected:
    virtual void showFrame(int /*frame*/) {}

private:
    friend class Stage;
    void advance();     // tick step (2)
    void firstFrame();  // tick step (3)
    void enter(int frame);

    int totalFrames_;
    int frame_ = 1;
    bool playing_ = false;
    bool firstFrameDone_ = false;
    int lastScriptFrame_ = 0;  // the frame whose script ran last, so the first frame does not run it twice
    std::map<std::string, int> labels_;
    std::map<int, std::function<void()>> scripts_;
    std::function<void()> firstFrameHook_;
};

}  // namespace mivra
