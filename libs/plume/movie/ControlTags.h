/*
 * Declares the timeline tags that change a clip's display list or background, with their loaders.
 * A tag is filled once at load time and then run on clips, forward through execute() and
 * executeState() or backward through executeStateReverse(). Placing tags own their clip events and
 * effect, but only borrow the name and the previous transforms.
 */
#pragma once

#include "plume/ASValue.h"
#include "plume/base/Array.h"
#include "plume/base/Color.h"
#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "plume/movie/ExecuteTag.h"

#include <cstdint>

namespace plume {

class MovieDefinitionSub;
class Player;
class Stream;
class String;
struct Effect;

// One clip event of a placing tag: the event id, the key of onKeyPress and the handler, a script
// function over the event's code.
struct swf_event : Allocated {
    uint8_t eventId = 0;
    // Zero for events other than a key press.
    uint8_t keyCode = 0;
    ASValue handler;
};

// PlaceObject, PlaceObject2 and PlaceObject3: places, moves or replaces the character at a depth.
class PlaceObject2 : public ExecuteTag {
public:
    // MOVE changes what is already at the depth, REPLACE puts another character there, and PLACE
    // adds a new one.
    enum PlaceType { PLACE = 0, MOVE = 1, REPLACE = 2 };

    PlaceObject2() = default;
    ~PlaceObject2() override;

    // The tag body; `movie` is the definition being loaded, whose depth caches it reads and updates.
    void read(Player* player, Stream* in, int tagCode, int movieVersion, MovieDefinitionSub* movie);

    void execute(Character* clip) override;
    // Rebuilding state during a jump does the same work as normal play.
    void executeState(Character* clip) override { execute(clip); }
    void executeStateReverse(Character* clip, int frame) override;
    int getDepthIdOfReplaceOrAddTag() const override;
    int getDepth() const override { return depth_; }
    bool isPlaceTag() const override { return true; }

    int getPlaceType() const { return placeType_; }
    int getCharacterId() const { return characterId_; }
    // Null means the tag carries no matrix, which is different from carrying an identity one;
    // getCxForm() follows the same rule.
    const Matrix* getMatrix() const { return hasMatrix_ ? &matrix_ : nullptr; }
    const CxForm* getCxForm() const { return hasCxForm_ ? &cxform_ : nullptr; }
    const Matrix* getPreviousMatrix() const { return previousMatrix_; }
    const CxForm* getPreviousCxForm() const { return previousCxForm_; }
    const String* getName() const { return name_; }
    const Effect* getEffect() const { return effect_; }
    const array<swf_event*>& getClipActions() const { return clipActions_; }
    // Maps the stored 0 to 65535 onto 0 to 1.
    float getRatio() const { return float(ratio_) / 65535.0f; }
    int getClipDepth() const { return clipDepth_; }

private:
    void readPlaceObject(Stream* in);
    void readClipActions(Player* player, Stream* in, int movieVersion);

    Matrix matrix_;
    CxForm cxform_;
    const String* name_ = nullptr;
    Effect* effect_ = nullptr;
    // Owned here and deleted with the tag, while addDisplayObject() is given this same array on
    // each run.
    array<swf_event*> clipActions_;
    // These two point into an earlier tag for the same depth, or are null if the depth had no
    // cached transform at load time.
    const CxForm* previousCxForm_ = nullptr;
    const Matrix* previousMatrix_ = nullptr;
    uint16_t ratio_ = 0;
    uint16_t depth_ = 0;
    // Meaningful only for PLACE and REPLACE; a MOVE leaves it 0.
    uint16_t characterId_ = 0;
    uint16_t clipDepth_ = 0;
    int16_t tagCode_ = 0;
    uint8_t placeType_ = PLACE;
    bool hasMatrix_ = false;
    bool hasCxForm_ = false;
};

// RemoveObject and RemoveObject2.
class remove_object_2 : public ExecuteTag {
public:
    remove_object_2(int depth, int characterId) : depth_(depth), characterId_(characterId) {}

    void execute(Character* clip) override;
    void executeState(Character* clip) override { execute(clip); }
    void executeStateReverse(Character* clip, int frame) override;
    bool isRemoveTag() const override { return true; }
    int getDepth() const override { return depth_; }

private:
    int32_t depth_;
    // Signed and wider than the 16-bit id in the file, so that -1 can mean no character was named.
    int32_t characterId_;
};

// Sets the clip's background colour; the alpha of color_ is replaced when the tag runs.
class setBackgroundColor : public ExecuteTag {
public:
    explicit setBackgroundColor(const Color& color) : color_(color) {}

    void execute(Character* clip) override;
    void executeState(Character* clip) override { execute(clip); }

private:
    Color color_;
};

void placeObjectLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
void removeObjectLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
void setBackgroundColorLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);

} // namespace plume
