/*
 * Maps the names of standard members to small numeric ids, so that objects can answer a member by
 * number instead of comparing text. The names lie in a constant list, which is copied into a hash
 * table on the first lookup. Each looked-up String then keeps its id, so the inline
 * getStandardMemberId in the header comes here only for texts that have none yet.
 */
#include "plume/player/StandardMembers.h"

#include "plume/base/Hash.h"

namespace plume {

namespace {

// One spelling of a member. Several may share an id, as "_rotation", "_zrotation", "rotationZ" and
// "rotation" share 10. The ids of "length" and "prototype" must match the constants in the header.
struct StandardName {
    const char* name;
    int id;
};

// AS2 and AS3 spellings share an id.
constexpr StandardName kStandardNames[] = {
    {"_x", 0},
    {"x", 0},
    {"_y", 1},
    {"y", 1},
    {"_xscale", 2},
    {"scaleX", 2},
    {"_yscale", 3},
    {"scaleY", 3},
    {"_currentframe", 4},
    {"currentFrame", 4},
    {"_totalframes", 5},
    {"totalFrames", 5},
    {"_alpha", 6},
    {"alpha", 6},
    {"_visible", 7},
    {"visible", 7},
    {"_width", 8},
    {"width", 8},
    {"_height", 9},
    {"height", 9},
    {"_rotation", 10},
    {"_zrotation", 10},
    {"rotationZ", 10},
    {"rotation", 10},
    {"_target", 11},
    {"target", 11},
    {"_framesloaded", 12},
    {"_name", 13},
    {"name", 13},
    {"_droptarget", 14},
    {"_url", 15},
    {"url", 15},
    {"_highquality", 16},
    {"_focusrect", 17},
    {"_soundbuftime", 18},
    {"_xmouse", 19},
    {"mouseX", 19},
    {"_ymouse", 20},
    {"mouseY", 20},
    {"_parent", 21},
    {"parent", 21},
    {"text", 22},
    {"htmlText", 23},
    {"textWidth", 24},
    {"textHeight", 25},
    {"textColor", 26},
    {"border", 27},
    {"multiline", 28},
    {"wordWrap", 29},
    {"imageWrap", 30},
    {"leading", 31},
    {"type", 32},
    {"backgroundColor", 33},
    {"_this", 34},
    {"this", 35},
    {"_root", 36},
    {"root", 36},
    {".", 37},
    {"..", 38},
    {"_level0", 39},
    {"_global", 40},
    {"stage", 41},
    {"enabled", 42},
    {"transform", 43},
    {"matrix", 44},
    {"concatenatedMatrix", 45},
    {"colorTransform", 46},
    {"concatenatedColorTransform", 47},
    {"length", 48},
    {"prototype", 49},
    {"graphics", 50},
    {"filters", 51},
    {"blurX", 52},
    {"blurY", 53},
    {"currentLabel", 54},
    {"currentLabels", 55},
    {"styleSheet", 56},
    {"numChildren", 57},
    {"mouseEnabled", 58},
    {"mouseChildren", 59},
    {"stageWidth", 60},
    {"stageHeight", 61},
    {"scaleMode", 62},
    {"align", 63},
    {"left", 64},
    {"right", 65},
    {"top", 66},
    {"bottom", 67},
    {"currentTarget", 68},
    {"buttonDown", 69},
    {"localX", 70},
    {"localY", 71},
    {"stageX", 72},
    {"stageY", 73},
    {"componentX", 74},
    {"componentY", 75},
    {"mapBitmap", 76},
    {"mapPoint", 77},
    {"bitmapData", 78},
    {"contentLoaderInfo", 79},
    {"content", 80},
    {"loader", 81},
    {"frame", 82},
    {"message", 83},
    {"_z", 84},
    {"z", 84},
    {"_xrotation", 85},
    {"rotationX", 85},
    {"_yrotation", 86},
    {"rotationY", 86},
    {"_fov", 87},
    {"_cameraDistanceSort", 88},
    {"_reflectionDistance", 89},
    {"_reflectionAlpha", 90},
    {"_renderCacheEnabled", 91},
    {"mapScaleX", 92},
    {"mapScaleY", 93},
    {"controllerID", 94},
};

using StandardTable = hash<String, int, string_hash_functor>;

// Null before the first build and again after clearStandardMembers.
StandardTable* table = nullptr;

// Runs while compiling, so an id outside the range a String can keep stops the build instead of
// being cut short at run time.
constexpr bool idsFit() {
    for (const StandardName& entry : kStandardNames)
        if (entry.id < 0 || entry.id > String::kMaxMemberId) return false;
    return true;
}
static_assert(idsFit(), "a string keeps standard member ids up to String::kMaxMemberId");

} // namespace

// Does nothing when the table exists, so it may be called early to avoid the cost at the first
// lookup.
void buildStandardMembers() {
    if (table) return;
    table = new (allocate(sizeof(StandardTable))) StandardTable;
    // Reserves half as much again as there are names, 150 places for 100 names, before the filling
    // starts.
    table->set_raw_capacity(int(sizeof kStandardNames / sizeof kStandardNames[0]) * 3 / 2);
    for (const StandardName& entry : kStandardNames)
        table->add(String(entry.name), entry.id);
}

// The table was constructed in memory from allocate, so it is destroyed by hand and the memory
// returned with the same size. A later lookup builds it anew, and ids that texts already keep
// remain right because the list is constant.
void clearStandardMembers() {
    if (!table) return;
    table->~StandardTable();
    deallocate(table, sizeof(StandardTable));
    table = nullptr;
}

// The slow path behind getStandardMemberId. A name that is not in the table gives -1, which is
// handed to the text as well.
int lookUpStandardMemberId(const String& name) {
    if (!table) buildStandardMembers();
    int id = -1;
    if (!table->get(name, &id)) id = -1;
    name.keepMemberId(id); // the names are fixed: a text's id never changes
    return id;
}

} // namespace plume
