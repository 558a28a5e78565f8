/*
 * Answers the stage's size, scale mode and alignment members from the player's Root and leaves the
 * other members to the clip base class. The Root is looked up on each access instead of being
 * kept, so without a player or a Root these calls fall through to SpriteInstance.
 * registerStageClasses hands createStage over as the factory of the Stage class, and addRootMovie
 * hangs the root clip below the stage.
 */
#include "plume/as3/ASStage.h"

#include "plume/ASValue.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/display/DisplayList.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/script/ClassIds.h"

#include <cstring>

namespace plume {

namespace {

constexpr int kWidthMember = 8;
constexpr int kHeightMember = 9;
constexpr int kNameMember = 13;
constexpr int kStageWidthMember = 60;
constexpr int kStageHeightMember = 61;
constexpr int kScaleModeMember = 62;
constexpr int kAlignMember = 63;

Root* rootOf(const ASStage* stage) {
    Player* player = stage->getPlayer();
    return player ? player->getRoot() : nullptr;
}

const char* scaleModeName(int mode) {
    switch (mode) {
    case Root::SCALE_NO_BORDER:
        return "NO_BORDER";
    case Root::SCALE_SHOW_ALL:
        return "SHOW_ALL";
    default:
        return "EXACT_FIT";
    }
}

SpriteDefinition* emptyTimeline(Player* player) {
    return new SpriteDefinition(player, nullptr);
}

} // namespace

// The two axes are decided apart: "BR" gives ALIGN_BOTTOM | ALIGN_RIGHT, "T" gives ALIGN_TOP
// alone, and text with none of the four letters gives 0. Matching is case-sensitive, so "tl" gives
// 0 as well.
int parseStageAlign(const char* text) {
    int flags = 0;
    if (std::strchr(text, 'B'))
        flags = Root::ALIGN_BOTTOM;
    else if (std::strchr(text, 'T'))
        flags = Root::ALIGN_TOP;
    if (std::strchr(text, 'L'))
        flags |= Root::ALIGN_LEFT;
    else if (std::strchr(text, 'R'))
        flags |= Root::ALIGN_RIGHT;
    return flags;
}

ASStage::ASStage(Player* player) : SpriteInstance(player, emptyTimeline(player), nullptr, nullptr, 0) {
    SpriteInstance::setStandardMember(kNameMember, ASValue("stage"));
}

bool ASStage::is(int classId) const {
    return classId == CLASS_STAGE || SpriteInstance::is(classId);
}

bool ASStage::getStandardMember(int id, ASValue* out) {
    Root* root = rootOf(this);
    if (!root) return SpriteInstance::getStandardMember(id, out);
    // Only under SCALE_NO_SCALE do the stage sizes follow the viewport: a 550 by 400 movie in a
    // 1024 by 768 viewport then reports a stage width of 1024, and 550 in other modes. The plain
    // width and height stay the movie's either way.
    const bool viewportSized = root->getScaleMode() == Root::SCALE_NO_SCALE;
    switch (id) {
    case kWidthMember:
        out->setNumber(root->getMovieWidth());
        return true;
    case kHeightMember:
        out->setNumber(root->getMovieHeight());
        return true;
    case kStageWidthMember:
        out->setNumber(viewportSized ? root->getViewport().width : root->getMovieWidth());
        return true;
    case kStageHeightMember:
        out->setNumber(viewportSized ? root->getViewport().height : root->getMovieHeight());
        return true;
    case kScaleModeMember:
        out->setString(scaleModeName(root->getScaleMode()));
        return true;
    default:
        return SpriteInstance::getStandardMember(id, out);
    }
}

bool ASStage::setStandardMember(int id, const ASValue& value) {
    Root* root = rootOf(this);
    // Alignment is kept by the Root, so it needs one; with no Root even the align member goes to
    // the base class.
    if (id != kAlignMember || !root) return SpriteInstance::setStandardMember(id, value);
    String text;
    root->setAlignment(parseStageAlign(value.toString(text).c_str()));
    return true;
}

void ASStage::addRootMovie(SpriteInstance* rootClip) {
    if (!rootClip) return;
    // Name and parent are set first, so the clip is already the stage's child when
    // addToDisplayList receives it.
    rootClip->setStandardMember(kNameMember, ASValue("root1"));
    rootClip->setParent(this);
    addToDisplayList(getDisplayList(), rootClip, kRootDepth, true, nullptr, nullptr, nullptr, 0, 0);
}

ASObject* createStage(Player* player) {
    return new ASStage(player);
}

void registerStageClasses(ASPackage* display, ASClass* container) {
    ASClass* align = registerNativeClass(display, "StageAlign", nullptr, nullptr, nullptr);
    const char* const constants[][2] = {{"BOTTOM", "B"},    {"BOTTOM_LEFT", "BL"}, {"BOTTOM_RIGHT", "BR"},
                                        {"LEFT", "L"},      {"RIGHT", "R"},        {"TOP", "T"},
                                        {"TOP_LEFT", "TL"}, {"TOP_RIGHT", "TR"}};
    // The values are the texts parseStageAlign takes apart: TOP_LEFT is "TL", which the align
    // member turns into ALIGN_TOP | ALIGN_LEFT.
    for (const auto& constant : constants)
        align->setMember(String(constant[0]), ASValue(constant[1]));
    registerNativeClass(display, "Stage", &createStage, &constructNothing, container);
}

} // namespace plume
