/*
 * Lets scripts pick, play and adjust a sound through the host's sound handler. attachSound and
 * loadSound choose the sound by storing its id with setSound, and the playback natives pass that
 * id to the handler. Ownership travels with the id: a sound loaded here is deleted when it is
 * replaced or the object dies, an exported sample is not. When the host has no handler, the
 * playback natives do nothing.
 */
#include "plume/as2/ASSound.h"

#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/movie/MovieLoading.h"
#include "plume/player/Player.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASProperty.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/ClassIds.h"
#include "plume/script/NumberConversion.h"
#include "plume/sound/SoundHandler.h"
#include "plume/sound/SoundSample.h"

namespace plume {

namespace {

constexpr int kMaxVolume = 100;

// The Sound and the host's handler, or null when either is missing.
ASSound* playable(const FunctionCall& call, SoundHandler** handler) {
    ASSound* self = thisOf<ASSound>(call);
    *handler = getSoundHandler();
    // The handler is written in either case, but callers use it only after checking that the
    // returned Sound is not null.
    return *handler ? self : nullptr;
}

void attachSound(const FunctionCall& call) {
    ASSound* self = thisOf<ASSound>(call);
    if (!self) return;
    if (call.nargs < 1) {
        logError("attach sound needs one argument\n");
        return;
    }
    Character* source = self->getTarget();
    // A Sound made without a target, or whose target has died, searches from the calling
    // timeline's target instead.
    if (!source && call.env) source = call.env->getTarget();
    if (!source) return;
    CharacterDef* resource = source->findExportedResource(String(call.arg(0).toString()));
    if (!resource) return;
    if (!resource->is(CLASS_SOUND_SAMPLE)) {
        logError("sound sample is NULL\n");
        return;
    }
    // The sample belongs to the movie's exports, so it is marked as not owned and setSound will
    // not delete it later.
    self->setSound(static_cast<SoundSample*>(resource)->getSoundId(), false);
}

void loadSound(const FunctionCall& call) {
    SoundHandler* handler;
    ASSound* self = playable(call, &handler);
    if (!self || call.nargs < 2) return;
    Player* player = self->getPlayer();
    String path;
    getFullURL(&path, String(player ? player->getWorkdir() : ""), call.arg(0).toString());
    const int soundId = handler->loadSound(path.c_str());
    // A negative id means the load failed; the Sound then keeps the one it had.
    if (soundId >= 0) self->setSound(soundId, true);
}

void start(const FunctionCall& call) {
    SoundHandler* handler;
    ASSound* self = playable(call, &handler);
    if (!self) return;
    (void)call.arg(0).toNumber(); // the offset is converted, not used
    // The second argument reaches the handler as an integer, with 0 when it is missing: start(0,
    // 3) passes 3.
    handler->playSound(self->getSoundId(), call.nargs >= 2 ? toInt32(call.arg(1).toNumber()) : 0);
}

void stop(const FunctionCall& call) {
    SoundHandler* handler;
    if (ASSound* self = playable(call, &handler)) handler->stopSound(self->getSoundId());
}

void setVolume(const FunctionCall& call) {
    ASSound* self = thisOf<ASSound>(call);
    if (!self) return;
    if (call.nargs < 1) {
        logError("set volume of sound needs one argument\n");
        return;
    }
    SoundHandler* handler = getSoundHandler();
    const int32_t volume = toInt32(call.arg(0).toNumber());
    // A volume outside 0 to 100 is ignored, not clamped: 150 leaves the current volume unchanged.
    if (handler && volume >= 0 && volume <= kMaxVolume) handler->setVolume(self->getSoundId(), volume);
}

void position(const FunctionCall& call) {
    SoundHandler* handler;
    if (ASSound* self = playable(call, &handler))
        call.result->setNumber(handler->getPosition(self->getSoundId()));
}

const BuiltinMethod kSoundMethods[] = {
    {"attachSound", attachSound}, {"loadSound", loadSound}, {"start", start}, {"stop", stop},
    {"setVolume", setVolume},
};

} // namespace

ASSound::ASSound(Player* player, Character* target) : ASObject(player), target_(target) {
    installMethods(this, kSoundMethods);
    ASValue getter;
    getter.setCppFunction(&position);
    ASValue property;
    // Installed as a property so that scripts read it like a field while the getter asks the
    // handler each time. The setter is left empty.
    property.setProperty(new ASProperty(getter, ASValue()), nullptr);
    builtinMember(String("position"), property);
}

ASSound::~ASSound() {
    // Uses the replacement path to release an owned sound; -1 is the id that stands for none.
    setSound(-1, false);
}

bool ASSound::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

void ASSound::setSound(int32_t soundId, bool owned) {
    SoundHandler* handler = getSoundHandler();
    // The old sound must go before its id is overwritten, or nothing could name it any more. If
    // sound 5 was loaded and sample 9 is attached, 5 is deleted and 9 is stored as not owned, so
    // the destructor later deletes nothing.
    if (owned_ && soundId_ >= 0 && handler) handler->deleteSound(soundId_);
    soundId_ = soundId;
    owned_ = owned;
}

void soundConstructor(const FunctionCall& call) {
    // An argument that does not lead to a display object still makes a Sound, only without a
    // target.
    ASObject* target = call.nargs >= 1 && call.env ? call.env->findTarget(call.arg(0)) : nullptr;
    call.result->setObject(new ASSound(callerPlayer(call), target && target->is(CLASS_CHARACTER)
                                                               ? static_cast<Character*>(target)
                                                               : nullptr));
}

} // namespace plume
