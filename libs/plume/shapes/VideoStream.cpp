/*
 * Reads a video stream's header into a definition and places instances that copy its size. The
 * definition's read serves both tags: the header sizes the slot array, and frame tags then touch a
 * slot inside it. An instance answers the script name attachVideo with a native function that
 * stores the given object as its source. That source takes part in the collector's marking and
 * clearing.
 */
#include "plume/shapes/VideoStream.h"

#include "plume/base/Log.h"
#include "plume/base/Rect.h"
#include "plume/base/Stream.h"
#include "plume/base/String.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/ClassIds.h"

#include <strings.h>

namespace plume {

namespace {

constexpr int kReservedFlagBits = 5;

void attachVideo(const FunctionCall& call) {
    VideoStreamInstance* video = thisOf<VideoStreamInstance>(call);
    if (!video) return;
    if (call.nargs != 1) {
        logMsg("attachVideo needs 1 arg\n");
        return;
    }
    video->attach(call.arg(0).toObject());
}

} // namespace

bool VideoStreamDefinition::is(int classId) const {
    return classId == kClassId || CharacterDef::is(classId);
}

void VideoStreamDefinition::read(Stream* in, int tagCode) {
    if (tagCode == kDefineVideoStream) {
        frames_.resize(in->readU16());
        for (void*& frame : frames_)
            frame = nullptr;
        width_ = in->readU16();
        height_ = in->readU16();
        // These 5 bits, the 2 of deblocking and the 1 of smoothing make up one byte, so the codec
        // id starts on a byte boundary.
        in->readUInt(kReservedFlagBits);
        deblocking_ = uint8_t(in->readUInt(2));
        smoothing_ = in->readUInt(1) != 0;
        codecId_ = in->readU8();
        return;
    }
    if (tagCode != kVideoFrame) return;
    const int frame = in->readU16();
    // A frame number at or past the declared count is ignored, as is any frame read while the slot
    // array is still empty.
    if (frame < frames_.size()) frames_[frame] = nullptr;
}

void VideoStreamDefinition::getBound(Rect* bound) const {
    bound->xMin = bound->yMin = 0;
    bound->xMax = width_;
    bound->yMax = height_;
}

Character* VideoStreamDefinition::createCharacterInstance(Character* parent, int id) {
    return new VideoStreamInstance(getPlayer(), this, parent, id);
}

VideoStreamInstance::VideoStreamInstance(Player* player, VideoStreamDefinition* definition, Character* parent,
                                         int id)
    : Character(player, parent, id, kClassId), definition_(definition) {
    // Without a definition the size stays 1 by 1.
    if (definition) {
        width_ = definition->width();
        height_ = definition->height();
    }
}

bool VideoStreamInstance::getMemberByName(const String& name, ASValue* out) {
    // The base class answers first, so a member it finds under this name hides the native
    // function.
    if (Character::getMemberByName(name, out)) return true;
    if (strcasecmp(name.c_str(), "attachVideo") != 0) return false;
    out->setCppFunction(&attachVideo);
    return true;
}

void VideoStreamInstance::markReferences(array<ASObject*>* pending) {
    if (markReached(source_.get())) pending->push_back(source_.get());
    Character::markReferences(pending);
}

void VideoStreamInstance::clearRefs(int32_t stamp) {
    // Lets go of a source whose stamp is older than the given one, meaning that this pass did not
    // reach it.
    if (source_ && source_->getAliveStamp() < stamp) source_ = nullptr;
    Character::clearRefs(stamp);
}

} // namespace plume
