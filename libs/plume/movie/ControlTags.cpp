/*
 * Reads the tags that place, remove and recolour things on the timeline, and runs them on a clip.
 * Each loader builds a tag object and hands it to the movie with addExecuteTag(), which keeps it
 * in the frame being loaded. Placing tags also pass through the movie's per-depth caches while
 * loading, so each remembers the transforms in force before it. Playing forward calls execute();
 * stepping back calls executeStateReverse(), which uses those remembered transforms or replays an
 * earlier tag.
 */
#include "plume/movie/ControlTags.h"

#include "plume/base/Log.h"
#include "plume/base/SharedValues.h"
#include "plume/base/Stream.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/player/Player.h"
#include "plume/render/Effect.h"
#include "plume/render/FilterList.h"
#include "plume/script/ASScriptFunction.h"

#include <new>

namespace plume {

namespace {

constexpr int kPlaceObject = 4;
constexpr int kPlaceObject3 = 70;
constexpr int kRemoveObject = 5;
constexpr int kWideEventFlagsVersion = 6;
constexpr uint32_t kKeyPressFlag = 0x20000;
constexpr uint32_t kLastKnownEventFlag = 0x80000;
constexpr int kEventBits = 19;
constexpr int kNoCharacterLow = 0xFFFF;

// The event id of each clip-action flag bit, bit 0 first.
constexpr uint8_t kEventOfBit[kEventBits] = {10, 12, 11, 15, 13, 14, 16, 17, 18, 9,
                                             1,  2,  3,  4,  5,  6,  7,  8,  19};

} // namespace

// The effect was built by placement new in memory from allocate(), so it needs an explicit
// destructor call and a deallocate() of the same size. The name is not freed because the player's
// string table holds it.
PlaceObject2::~PlaceObject2() {
    if (effect_) {
        effect_->~Effect();
        deallocate(effect_, sizeof(Effect));
    }
    for (swf_event* event : clipActions_)
        delete event;
}

// The order of the reads is the tag's layout: the flag bits come first and decide which of the
// later fields are present. Absent fields keep their member defaults.
void PlaceObject2::read(Player* player, Stream* in, int tagCode, int movieVersion,
                        MovieDefinitionSub* movie) {
    tagCode_ = int16_t(tagCode);
    if (tagCode == kPlaceObject) {
        readPlaceObject(in);
    } else {
        in->align();
        const bool hasClipActions = in->readBool();
        const bool hasClipDepth = in->readBool();
        const bool hasName = in->readBool();
        const bool hasRatio = in->readBool();
        hasCxForm_ = in->readBool();
        hasMatrix_ = in->readBool();
        const bool hasCharacter = in->readBool();
        const bool move = in->readBool();
        bool hasBlendMode = false;
        bool hasFilters = false;
        if (tagCode == kPlaceObject3) {
            in->readUInt(3);
            in->readUInt(3); // image, class name, cache as bitmap: not used
            hasBlendMode = in->readBool();
            hasFilters = in->readBool();
        }
        depth_ = in->readU16();
        if (hasCharacter) characterId_ = in->readU16();
        if (hasMatrix_) matrix_.read(in);
        if (hasCxForm_) cxform_.readRGBA(in);
        if (hasRatio) ratio_ = in->readU16();
        if (hasName) {
            String name;
            in->readString(&name);
            if (player) name_ = player->getStrings().get(name);
        }
        if (hasClipDepth) clipDepth_ = in->readU16();
        // One Effect serves both filters and blend mode, so either flag creates it; with neither,
        // effect_ stays null.
        if (hasFilters || hasBlendMode) effect_ = new (allocate(sizeof(Effect))) Effect;
        if (hasFilters) readFilterList(in, &effect_->filters);
        if (hasBlendMode) effect_->blendMode = in->readU8();
        if (hasClipActions) readClipActions(player, in, movieVersion);
        // Both flags mean REPLACE, `move` alone MOVE, and anything else PLACE.
        placeType_ = hasCharacter && move ? REPLACE : move ? MOVE : PLACE;
    }
    // The caches must be read before this tag writes to them. If a tag put matrix A at depth 3 and
    // this one moves it to B, previousMatrix_ is A and the cache then holds B. The caches store
    // pointers into tags, so a tag has to outlive the later ones that refer to it.
    previousCxForm_ = movie->getDepthCxForm(depth_);
    previousMatrix_ = movie->getDepthMatrix(depth_);
    if (hasMatrix_) movie->setDepthMatrix(depth_, &matrix_);
    // A PlaceObject without a colour transform still publishes its default one, so later tags at
    // the depth do not pick up the transform of an earlier occupant.
    if (hasCxForm_ || tagCode == kPlaceObject) movie->setDepthCxForm(depth_, &cxform_);
}

void PlaceObject2::readPlaceObject(Stream* in) {
    characterId_ = in->readU16();
    depth_ = in->readU16();
    matrix_.read(in);
    hasMatrix_ = true;
    // The colour transform is optional and has no flag; bytes left in the tag are the only sign of
    // it.
    if (in->getPosition() < in->getTagEndPosition()) {
        cxform_.readRGB(in);
        hasCxForm_ = true;
    }
    placeType_ = PLACE;
}

// Reads records until one has zero flags. Event flags are 32 bits wide from movie version 6 and 16
// bits before, and each set bit becomes its own swf_event.
void PlaceObject2::readClipActions(Player* player, Stream* in, int movieVersion) {
    const bool wide = movieVersion >= kWideEventFlagsVersion;
    // A reserved word and the union of all event flags are read only to reach the first record.
    in->readU16();
    if (wide)
        in->readU32();
    else
        in->readU16();
    for (;;) {
        in->align();
        const uint32_t flags = wide ? in->readU32() : in->readU16();
        if (flags == 0) break;
        const uint32_t length = in->readU32();
        // The record's length counts from here, so it includes the key byte: one key byte and 10
        // bytes of actions need a length of 11.
        const int32_t start = in->getPosition();
        uint8_t keyCode = 0;
        if (flags & kKeyPressFlag) keyCode = in->readU8();
        ActionBuffer actions;
        actions.read(in);
        const int64_t consumed = int64_t(in->getPosition()) - start;
        // After a mismatch the start of the next record is unknown, so reading stops; events from
        // earlier records are kept.
        if (consumed != int64_t(length)) {
            logError("swf_event::read(), event_length = %d, but read %d\n", int(length), int(consumed));
            break;
        }
        if (flags > kLastKnownEventFlag)
            logError("swf_event::read() -- unknown event type received, flags = 0x%x\n", flags);
        // Flags of 0x3 create two events. Bits from 19 upward create none.
        for (int bit = 0; bit < kEventBits; ++bit) {
            if (!(flags & (1u << bit))) continue;
            swf_event* event = new swf_event;
            event->eventId = kEventOfBit[bit];
            // A record can join a key press with other events; only the key press event gets the
            // key.
            event->keyCode = (1u << bit) == kKeyPressFlag ? keyCode : 0;
            // Every event of the record runs the whole shared buffer.
            smart_ptr<ASScriptFunction> handler(new ASScriptFunction(player, actions, 0, WithStack()));
            handler->setLength(actions.size());
            event->handler.setObject(handler.get());
            clipActions_.push_back(event);
        }
    }
}

void PlaceObject2::execute(Character* clip) {
    const char* name = name_ ? name_->c_str() : "";
    switch (placeType_) {
    case REPLACE: {
        // A replacement gets a complete transform: the tag's own, else the one cached for the
        // depth at load time, else identity. MOVE and PLACE pass null for a part the tag lacks.
        const CxForm* cxform = hasCxForm_ ? &cxform_ : previousCxForm_ ? previousCxForm_ : &identityCxForm();
        const Matrix* matrix = hasMatrix_ ? &matrix_ : previousMatrix_ ? previousMatrix_ : &identityMatrix();
        clip->replaceDisplayObject(characterId_, name, depth_, cxform, matrix, effect_, getRatio(),
                                   clipDepth_);
        break;
    }
    case MOVE:
        clip->moveDisplayObject(depth_, getCxForm(), getMatrix(), effect_, getRatio(), clipDepth_);
        break;
    default:
        clip->addDisplayObject(characterId_, name_ ? *name_ : emptyPermanentString(), clipActions_, depth_,
                               tagCode_ != kPlaceObject, getCxForm(), getMatrix(), effect_, getRatio(),
                               clipDepth_);
        break;
    }
}

// Undoes the tag for a step back: a placed object is removed, a moved one returns to its earlier
// transforms, and a replaced one is rebuilt by running the tag that put the former object there.
void PlaceObject2::executeStateReverse(Character* clip, int frame) {
    switch (placeType_) {
    case REPLACE:
        // The id -1 stands for no particular character, so the search goes by depth.
        if (ExecuteTag* previous = clip->findPreviousReplaceOrAddTag(frame, depth_, -1))
            previous->executeState(clip);
        else
            logError("reverse REPLACE can't find previous replace or add tag(%d, %d)\n", frame, depth_);
        break;
    case MOVE:
        clip->moveDisplayObject(depth_, previousCxForm_ ? previousCxForm_ : &identityCxForm(),
                                previousMatrix_ ? previousMatrix_ : &identityMatrix(), effect_, getRatio(),
                                clipDepth_);
        break;
    default:
        clip->removeDisplayObject(depth_, tagCode_ == kPlaceObject ? characterId_ : -1);
        break;
    }
}

int PlaceObject2::getDepthIdOfReplaceOrAddTag() const {
    if (placeType_ == MOVE) return -1;
    // Packs the depth above the character id. PlaceObject with depth 3 and character 7 gives
    // 0x30007; the other tags give 0x3FFFF at that depth.
    return (int(depth_) << 16) | (tagCode_ == kPlaceObject ? characterId_ : kNoCharacterLow);
}

void remove_object_2::execute(Character* clip) {
    clip->removeDisplayObject(depth_, characterId_);
}

// Brings the removed object back by running the tag that last added or replaced it.
void remove_object_2::executeStateReverse(Character* clip, int frame) {
    if (ExecuteTag* previous = clip->findPreviousReplaceOrAddTag(frame, depth_, characterId_))
        previous->executeState(clip);
    else
        logError("reverse REMOVE can't find previous replace or add tag(%d, %d)\n", frame, depth_);
}

void setBackgroundColor::execute(Character* clip) {
    Color color = color_;
    // The tag stores only RGB, so the alpha comes from the clip when the tag runs, rounded to the
    // nearest step: 0.5 gives 128.
    color.a = uint8_t(int(clip->getBackgroundAlpha() * 255.0f + 0.5f));
    clip->setBackgroundColor(color);
}

void placeObjectLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    // A tag that no frame takes must not reach the depth caches either.
    if (!movie->acceptsControlTag()) return;
    PlaceObject2* tag = new PlaceObject2;
    tag->read(movie->getPlayer(), in, tagCode, movie->getVersion(), movie);
    movie->addExecuteTag(tag);
}

void removeObjectLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    int characterId = -1;
    // Only RemoveObject names a character, ahead of the depth; for RemoveObject2 the id stays -1.
    if (tagCode == kRemoveObject) characterId = in->readU16();
    const int depth = in->readU16();
    // No acceptsControlTag() test is needed first, as this tag touches no depth cache and
    // addExecuteTag() deletes what it does not accept.
    movie->addExecuteTag(new remove_object_2(depth, characterId));
}

void setBackgroundColorLoader(Stream* in, int, MovieDefinitionSub* movie) {
    Color color;
    color.readRGB(in);
    movie->addExecuteTag(new setBackgroundColor(color));
}

} // namespace plume
