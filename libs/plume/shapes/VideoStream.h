#pragma once

#include "plume/base/Array.h"
#include "plume/base/SmartPtr.h"
#include "plume/display/Character.h"
#include "plume/display/CharacterDef.h"

#include <cstdint>

namespace plume {

class Stream;

// An embedded video stream (DefineVideoStream): its size and settings. Frames are counted, never
// decoded. Class id 16.
class VideoStreamDefinition : public CharacterDef {
public:
    static constexpr int kClassId = 16;
    static constexpr int kDefineVideoStream = 60;
    static constexpr int kVideoFrame = 61;

    explicit VideoStreamDefinition(Player* player) : CharacterDef(player) {}

    bool is(int classId) const override;
    // Tag 60: the stream header; tag 61: a frame's number, its data left unread.
    void read(Stream* in, int tagCode);
    void getBound(Rect* bound) const override;
    Character* createCharacterInstance(Character* parent, int id) override;

    int frameSlotCount() const { return frames_.size(); }
    uint16_t width() const { return width_; }
    uint16_t height() const { return height_; }
    uint8_t deblocking() const { return deblocking_; }
    bool smoothing() const { return smoothing_; }
    uint8_t codecId() const { return codecId_; }

private:
    array<void*> frames_; // one empty slot per declared frame
    uint16_t width_ = 0, height_ = 0;
    uint8_t deblocking_ = 0;
    bool smoothing_ = false;
    uint8_t codecId_ = 0;
};

// A placed video: a display object of the stream's size that draws nothing and keeps the source a
// script attaches. Class id 18.
class VideoStreamInstance : public Character {
public:
    static constexpr int kClassId = 18;

    VideoStreamInstance(Player* player, VideoStreamDefinition* definition, Character* parent, int id);

    // Then "attachVideo" for a name nothing else answers.
    bool getMemberByName(const String& name, ASValue* out) override;
    void clearRefs(int32_t stamp) override;
    void advance(float seconds) override {}
    void display() override {}
    CharacterDef* getCharacterDef() override { return definition_.get(); }

    uint16_t width() const { return width_; }
    uint16_t height() const { return height_; }
    void setSize(uint16_t width, uint16_t height) {
        width_ = width;
        height_ = height;
    }
    ASObject* attachedSource() const { return source_.get(); }
    void attach(ASObject* source) { source_ = source; }

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    uint16_t width_ = 1, height_ = 1;
    smart_ptr<VideoStreamDefinition> definition_;
    smart_ptr<ASObject> source_;
};

} // namespace plume
