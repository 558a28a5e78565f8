#pragma once
// A movie clip double with a timeline of frames and labels: it keeps the frame and play state that
// scripts ask for and refuses frames outside its count.
#include "RecordingClip.h"

#include "plume/base/String.h"

#include <map>
#include <string>

namespace plumetest {

class FrameClip : public RecordingClip {
public:
    FrameClip(plume::Player* player, int frames) : RecordingClip(player), frames_(frames) {}

    bool gotoFrame(int frame) override {
        if (frame < 0 || frame >= frames_) return false;
        current_ = frame;
        ++jumps;
        return true;
    }
    bool gotoLabeledFrame(const plume::StringI& label) override {
        const auto found = labels.find(label.c_str());
        return found != labels.end() && gotoFrame(found->second);
    }
    int getCurrentFrame() const override { return current_; }
    int getFrameCount() const override { return frames_; }
    void setPlayState(int state) override { playState_ = state; }
    int getPlayState() const override { return playState_; }

    std::map<std::string, int> labels;
    int jumps = 0;

private:
    int frames_;
    int current_ = 0;
    int playState_ = PLAYING;
};

} // namespace plumetest
