/*
 * Implements what movie and sprite timelines share: label lookup, the state last placed at a
 * depth, and the test for whether a control tag still has a frame. Loaders append to the frame
 * numbered `loadedFrames_`, which moves on as frames end.
 */
#include "plume/movie/MovieDefinition.h"

#include "plume/as3/AbcDef.h"
#include "plume/base/Log.h"
#include "plume/script/ClassIds.h"

#include <algorithm>
#include <cstring>

namespace plume {

bool MovieDefinition::is(int classId) const {
    return classId == CLASS_MOVIE_DEFINITION || CharacterDef::is(classId);
}

void MovieDefinition::sortNamedFrames(NamedFrameTable& table, std::vector<NamedFrame>* out) {
    out->clear();
    for (const auto& entry : table)
        out->push_back(NamedFrame{entry.value, entry.key.text});
    // Table order is arbitrary, so ties on the frame are settled by name to give a repeatable
    // list.
    std::sort(out->begin(), out->end(), [](const NamedFrame& a, const NamedFrame& b) {
        return a.frame != b.frame ? a.frame < b.frame : std::strcmp(a.name->c_str(), b.name->c_str()) < 0;
    });
}

const CxForm* MovieDefinitionSub::getDepthCxForm(int depth) const {
    // Preset to null because `get` leaves it alone when the depth has no entry.
    const CxForm* cxform = nullptr;
    depthCxForms_.get(depth, &cxform);
    return cxform;
}

const Matrix* MovieDefinitionSub::getDepthMatrix(int depth) const {
    const Matrix* matrix = nullptr;
    depthMatrices_.get(depth, &matrix);
    return matrix;
}

void MovieDefinitionSub::setFileAttributes(bool hasMetadata, bool as3) {
    hasMetadata_ = hasMetadata;
    metadataCopy_ = hasMetadata;
    as3_ = as3;
}

MovieDefinitionSub::MovieDefinitionSub(Player* player) : MovieDefinition(player) {}

MovieDefinitionSub::~MovieDefinitionSub() = default;

void MovieDefinitionSub::addABC(const String&, abc_def* block) {
    abcBlocks_.push_back(block);
}

const String* MovieDefinition::labelAtOrBefore(NamedFrameTable& names, int frame) {
    const String* label = nullptr;
    // Starting at -1 lets a label on frame 0 win. With labels on 0, 5 and 12, frame 9 gives the
    // one on 5.
    int best = -1;
    for (const auto& entry : names)
        if (entry.value <= frame && entry.value > best) {
            best = entry.value;
            label = entry.key.text;
        }
    return label;
}

bool MovieDefinitionSub::acceptsControlTag() {
    // With 3 declared frames, tags are accepted while 0, 1 or 2 frames are loaded.
    if (loadedFrames_ < frameCount_) return true;
    if (!droppedLogged_) {
        // The frame lists hold the declared frames only; what a file adds after them is not played.
        logError("warning: control tags after the %d declared frames are dropped\n", frameCount_);
        droppedLogged_ = true;
    }
    return false;
}

} // namespace plume
