/*
 * Moves a playhead over frames numbered from 1. Jumps, steps and advance go through enter, which
 * shows the frame, tells listeners and then runs the frame's script. advance does nothing until
 * firstFrame has run.
 */
#include "runtime/display/clip.h"

#include <algorithm>

#include "runtime/display/stage.h"

namespace mivra {

Clip::Clip(int totalFrames) : totalFrames_(std::max(1, totalFrames)) {}

void Clip::setTotalFrames(int n) {
    totalFrames_ = std::max(1, n);
    // Shrinking the clip past the playhead enters the new last frame, script included, and leaves
    // playing_ alone.
    if (frame_ > totalFrames_) enter(totalFrames_);
}

std::string Clip::currentLabel() const {
    std::string best;
    int bestFrame = 0;
    for (const auto& [label, f] : labels_)
        if (f <= frame_ && f > bestFrame) {
            best = label;
            bestFrame = f;
        }
    return best;
}

std::string Clip::currentFrameLabel() const {
    for (const auto& [label, f] : labels_)
        if (f == frame_) return label;
    return "";
}

void Clip::addFrameLabel(const std::string& label, int frame) {
    if (frame >= 1) labels_[label] = frame;
    if (frame > totalFrames_) totalFrames_ = frame;
}

int Clip::frameOfLabel(const std::string& label) const {
    const auto it = labels_.find(label);
    // 0 is never a valid frame, so a jump to an unknown label returns false and changes nothing.
    return it == labels_.end() ? 0 : it->second;
}

bool Clip::gotoAndStop(int frame) {
    if (frame < 1 || frame > totalFrames_) return false;
    // Cleared before enter so that a play() call in the new frame's script lasts.
    playing_ = false;
    if (frame != frame_) enter(frame);
    return true;
}

bool Clip::gotoAndStop(const std::string& label) { return gotoAndStop(frameOfLabel(label)); }

void Clip::play() {
    playing_ = true;
    Stage::requestFrames();
}

bool Clip::gotoAndPlay(int frame) {
    if (frame < 1 || frame > totalFrames_) return false;
    play();
    if (frame != frame_) enter(frame);
    return true;
}

bool Clip::gotoAndPlay(const std::string& label) { return gotoAndPlay(frameOfLabel(label)); }

void Clip::nextFrame() {
    playing_ = false;
    if (frame_ < totalFrames_) enter(frame_ + 1);
}

void Clip::prevFrame() {
    playing_ = false;
    if (frame_ > 1) enter(frame_ - 1);
}

void Clip::addFrameScript(int frame, std::function<void()> script) {
    if (frame < 1) return;
    if (script)
        scripts_[frame] = std::move(script);
    else
        scripts_.erase(frame);
}

void Clip::enter(int frame) {
    frame_ = frame;
    showFrame(frame);
    frameChanged.dispatch(frame);
    // The script may move the playhead again; that is the script's business.
    if (const auto it = scripts_.find(frame); it != scripts_.end()) {
        // Lets firstFrame see that this script has run: after gotoAndStop(3) on a new clip,
        // firstFrame does not run frame 3's script again.
        lastScriptFrame_ = frame;
        auto script = it->second;  // a copy: the script may replace itself
        script();
    }
}

void Clip::advance() {
    if (!playing_ || !firstFrameDone_) return;
    // Without this, a one-frame clip would enter frame 1 and run its script on each advance.
    if (totalFrames_ == 1) return;
    enter(frame_ == totalFrames_ ? 1 : frame_ + 1);
}

void Clip::firstFrame() {
    if (firstFrameDone_) return;
    // Set before the hook, so a nested call returns at once. The hook may also move the playhead,
    // as frame_ is read after it.
    firstFrameDone_ = true;
    if (firstFrameHook_) {
        auto hook = firstFrameHook_;
        hook();
    }
    if (const auto it = scripts_.find(frame_); it != scripts_.end() && lastScriptFrame_ != frame_) {
        lastScriptFrame_ = frame_;
        auto script = it->second;
        script();
    }
}

}  // namespace mivra
