// The packages flash.filters (BitmapFilter, BlurFilter, ColorMatrixFilter, DisplacementMapFilter) and
// flash.media (Video). Filter objects are values: a display object copies their records.
#include "plume/FunctionCall.h"
#include "plume/as2/ASPoint.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASBitmap.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/base/Finite.h"
#include "plume/display/ASBitmapFilter.h"
#include "plume/script/ASArray.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/ClassIds.h"
#include "plume/shapes/VideoStream.h"

namespace plume {

namespace {

// Filter classes whose script members are views of a native `filter` record. Reads and writes
// arrive by member id in getStandardMember and setStandardMember, which translate between the
// script's form and the record's and pass ids they do not handle to ASBitmapFilter. Objects handed
// to or taken from the script sit in the `kept` slots, while the record holds plain numbers and
// the bitmap target. The constructors fill the same record, partly through the same setters. Video
// is separate: it gets a size and a stream.
constexpr int kScaleXMember = 2;
constexpr int kScaleYMember = 3;
constexpr int kMatrixMember = 44;
constexpr int kBlurXMember = 52;
constexpr int kBlurYMember = 53;
constexpr int kComponentXMember = 74;
constexpr int kComponentYMember = 75;
constexpr int kMapBitmapMember = 76;
constexpr int kMapPointMember = 77;
constexpr int kMapScaleXMember = 92;
constexpr int kMapScaleYMember = 93;

constexpr float kDefaultBlur = 4;
constexpr int kDefaultQuality = 1;
constexpr int kMatrixRows = 4;
constexpr int kMatrixColumns = 5; // four multipliers and an offset
// The 16 multipliers fill places 0 to 15, column by column, so the four offsets take 16 to 19.
constexpr int kOffsets = 16;      // where the record keeps the offsets
constexpr float kOffsetScale = 256;
// Places in a filter's `kept`: the colour matrix filter uses the first, the displacement filter
// the other two.
constexpr int kKeptArray = 0, kKeptMapBitmap = 1, kKeptMapPoint = 2;
constexpr int kDefaultVideoWidth = 320;
constexpr int kDefaultVideoHeight = 240;

// The script's channel bits (1 red, 2 green, 4 blue, 8 alpha) and the record's numbers 0-3.
uint16_t channelOf(const ASValue& value) {
    // The value is taken as one choice, not as a mask: 4 gives 2, while 1, 0 and sums such as 5
    // all end in the default, red.
    switch (saturatedInt(value.toNumber())) {
    case 8:
        return 3;
    case 4:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

int channelBits(uint16_t channel) {
    // Undoes channelOf for the numbers 0 to 3, so 3 reads back as 8. A component set to 5 was
    // stored as 0 and reads back as 1.
    return 1 << channel;
}

class ASBlurFilter : public ASBitmapFilter {
public:
    explicit ASBlurFilter(Player* player) : ASBitmapFilter(player, Filter::BLUR) {}
    bool getStandardMember(int id, ASValue* out) override {
        // Ids of other members belong to the base class. A return of true tells the caller that
        // the member was handled here.
        if (id != kBlurXMember && id != kBlurYMember) return ASBitmapFilter::getStandardMember(id, out);
        out->setNumber(id == kBlurXMember ? filter.blurX : filter.blurY);
        return true;
    }
    bool setStandardMember(int id, const ASValue& value) override {
        // Past this test the id is one of the two, so the conditional below can pick the field to
        // write by comparing with blurX alone.
        if (id != kBlurXMember && id != kBlurYMember) return ASBitmapFilter::setStandardMember(id, value);
        (id == kBlurXMember ? filter.blurX : filter.blurY) = float(value.toNumber());
        return true;
    }
};

class ASColorMatrixFilter : public ASBitmapFilter {
public:
    explicit ASColorMatrixFilter(Player* player) : ASBitmapFilter(player, Filter::COLOR_MATRIX) {}
    // The first 20 numbers, row by row: four multipliers and an offset (kept divided by 256).
    void setMatrix(ASArray* values) {
        for (int r = 0; r < kMatrixRows; ++r)
            for (int c = 0; c < kMatrixColumns; ++c) {
                // The script's rows become the record's columns. Index 7 is row 1, column 2 and
                // lands at 2 * 4 + 1 = 9; index 9 is the offset of row 1 and lands at 17, where
                // 128 is kept as 0.5.
                const int index = r * kMatrixColumns + c;
                // An array that is too short is filled up with zeros, and numbers after the
                // twentieth are not read.
                const float number = index < values->size() ? float(values->elements()[index].toNumber()) : 0;
                if (c < kMatrixRows)
                    filter.colorMatrix[c * kMatrixRows + r] = number;
                else
                    filter.colorMatrix[kOffsets + r] = number / kOffsetScale;
            }
    }
    bool getStandardMember(int id, ASValue* out) override {
        if (id != kMatrixMember) return ASBitmapFilter::getStandardMember(id, out);
        // One array is made on the first read and reused, so repeated reads return the same
        // object. Changing its elements does not reach the filter until the script assigns the
        // array back.
        if (!kept[kKeptArray]) kept[kKeptArray] = ASArray::create(getPlayer());
        auto* values = static_cast<ASArray*>(kept[kKeptArray].get());
        // Emptied before refilling; otherwise a second read would leave 40 numbers in it.
        values->elements().resize(0);
        // The reverse of setMatrix: rows are put together from the record's columns, and an offset
        // kept as 0.5 comes out as 128 again.
        for (int r = 0; r < kMatrixRows; ++r) {
            for (int c = 0; c < kMatrixRows; ++c)
                values->push(ASValue(filter.colorMatrix[c * kMatrixRows + r]));
            values->push(ASValue(filter.colorMatrix[kOffsets + r] * kOffsetScale));
        }
        out->setObject(values);
        return true;
    }
    bool setStandardMember(int id, const ASValue& value) override {
        if (id != kMatrixMember) return ASBitmapFilter::setStandardMember(id, value);
        ASObject* object = value.toObject();
        // Anything but an array leaves the matrix as it is, yet the member still counts as
        // handled.
        if (object && object->is(CLASS_ARRAY)) setMatrix(static_cast<ASArray*>(object));
        return true;
    }
};

class ASDisplacementMapFilter : public ASBitmapFilter {
public:
    explicit ASDisplacementMapFilter(Player* player) : ASBitmapFilter(player, Filter::DISPLACEMENT_MAP) {}
    void setMapBitmap(const ASValue& value) {
        ASObject* object = value.toObject();
        ASBitmapData* map =
            object && object->is(ASBitmapData::kClassId) ? static_cast<ASBitmapData*>(object) : nullptr;
        // The object is stored beside its target because the record has no way back from the
        // target to the object, which the getter has to return. Both change together, and a value
        // that is no bitmap data clears both.
        kept[kKeptMapBitmap] = map;
        filter.mapBitmap = map ? map->getTarget() : nullptr;
    }
    void setMapPoint(const ASValue& value) {
        ASObject* object = value.toObject();
        // Only the coordinates are copied, so moving the script's point afterwards does not move
        // the filter's. A value that is no point means (0, 0).
        const bool point = object && object->is(ASPoint::kClassId);
        filter.mapPointX = point ? static_cast<ASPoint*>(object)->x : 0;
        filter.mapPointY = point ? static_cast<ASPoint*>(object)->y : 0;
    }
    // The four plain float members share one lookup for reading and writing. Null tells the
    // callers to go on to the members that need converting.
    float* number(int id) {
        switch (id) {
        case kScaleXMember:
            return &filter.scaleX;
        case kScaleYMember:
            return &filter.scaleY;
        case kMapScaleXMember:
            return &filter.mapScaleX;
        case kMapScaleYMember:
            return &filter.mapScaleY;
        default:
            return nullptr;
        }
    }
    bool getStandardMember(int id, ASValue* out) override {
        if (float* value = number(id)) {
            out->setNumber(*value);
            return true;
        }
        switch (id) {
        case kComponentXMember:
        case kComponentYMember:
            out->setNumber(channelBits(id == kComponentXMember ? filter.componentX : filter.componentY));
            return true;
        case kMapBitmapMember:
            out->setObject(kept[kKeptMapBitmap].get());
            return true;
        case kMapPointMember: {
            // The point is made on the first read and brought up to date from the record on later
            // ones. It is a copy for the script: changing its x has no effect on the filter until
            // it is assigned.
            if (!kept[kKeptMapPoint]) kept[kKeptMapPoint] = new ASPoint(getPlayer(), 0, 0);
            auto* point = static_cast<ASPoint*>(kept[kKeptMapPoint].get());
            point->x = filter.mapPointX;
            point->y = filter.mapPointY;
            out->setObject(point);
            return true;
        }
        default:
            return ASBitmapFilter::getStandardMember(id, out);
        }
    }
    bool setStandardMember(int id, const ASValue& value) override {
        if (float* stored = number(id)) {
            *stored = float(value.toNumber());
            return true;
        }
        switch (id) {
        case kComponentXMember:
            filter.componentX = channelOf(value);
            return true;
        case kComponentYMember:
            filter.componentY = channelOf(value);
            return true;
        case kMapBitmapMember:
            setMapBitmap(value);
            return true;
        case kMapPointMember: {
            ASObject* object = value.toObject();
            // Checked here as well because setMapPoint turns a value that is no point into (0, 0).
            // An assignment of such a value keeps the old point, whereas the constructor starts
            // from zero.
            if (object && object->is(ASPoint::kClassId)) setMapPoint(value);
            return true;
        }
        default:
            return ASBitmapFilter::setStandardMember(id, value);
        }
    }
};

ASObject* createBlur(Player* player) {
    return new ASBlurFilter(player);
}

ASObject* createColorMatrix(Player* player) {
    return new ASColorMatrixFilter(player);
}

ASObject* createDisplacementMap(Player* player) {
    return new ASDisplacementMapFilter(player);
}

template <class T> T* filterOf(const FunctionCall& call) {
    // The class id is shared by the filter classes, so it only shows that `this` is some filter.
    // The dynamic_cast then tells which one, and gives null for a different kind.
    return call.thisPtr && call.thisPtr->is(ASBitmapFilter::kClassId) ? dynamic_cast<T*>(call.thisPtr)
                                                                      : nullptr;
}

float numberOr(const FunctionCall& call, int index, float fallback) {
    // The fallback stands in for an argument that was not passed. One that was passed is
    // converted, whatever its value.
    return call.nargs > index ? float(call.arg(index).toNumber()) : fallback;
}

// blurX, blurY (4 each), quality (1).
void constructBlur(const FunctionCall& call) {
    ASBlurFilter* blur = filterOf<ASBlurFilter>(call);
    if (!blur) return;
    // BlurFilter(8) gives blurX 8, blurY 4 and one pass.
    blur->filter.blurX = numberOr(call, 0, kDefaultBlur);
    blur->filter.blurY = numberOr(call, 1, kDefaultBlur);
    blur->filter.blurPasses = call.nargs > 2 ? saturatedInt(call.arg(2).toNumber()) : kDefaultQuality;
}

void constructColorMatrix(const FunctionCall& call) {
    ASColorMatrixFilter* matrix = filterOf<ASColorMatrixFilter>(call);
    // Just one argument is accepted, and it has to be an array. Otherwise the filter keeps the
    // matrix it was created with.
    ASObject* values = call.nargs == 1 ? call.arg(0).toObject() : nullptr;
    if (matrix && values && values->is(CLASS_ARRAY)) matrix->setMatrix(static_cast<ASArray*>(values));
}

// mapBitmap, mapPoint, componentX, componentY, scaleX, scaleY.
void constructDisplacementMap(const FunctionCall& call) {
    ASDisplacementMapFilter* map = filterOf<ASDisplacementMapFilter>(call);
    if (!map) return;
    map->setMapBitmap(call.arg(0));
    map->setMapPoint(call.arg(1));
    // The components go through the same conversion as a later assignment to the members, so 8 is
    // stored as 3 in both cases.
    map->filter.componentX = channelOf(call.arg(2));
    map->filter.componentY = channelOf(call.arg(3));
    // Left out, a scale is 0. The two map scales have no argument here and keep the values the
    // record was created with.
    map->filter.scaleX = numberOr(call, 4, 0);
    map->filter.scaleY = numberOr(call, 5, 0);
}

ASObject* createVideo(Player* player) {
    return new VideoStreamInstance(player, nullptr, nullptr, -1);
}

// width (320), height (240), taken as 16 bits.
void constructVideo(const FunctionCall& call) {
    VideoStreamInstance* video = thisOf<VideoStreamInstance>(call);
    if (!video) return;
    // The number is first limited to the int range and then cut to its low 16 bits, so 65537
    // becomes 1. Video() without arguments is 320 by 240.
    video->setSize(uint16_t(call.nargs > 0 ? saturatedInt(call.arg(0).toNumber()) : kDefaultVideoWidth),
                   uint16_t(call.nargs > 1 ? saturatedInt(call.arg(1).toNumber()) : kDefaultVideoHeight));
}

// Keeps an event dispatcher (a NetStream), else none; nothing is decoded.
void nativeAttachNetStream(const FunctionCall& call) {
    VideoStreamInstance* video = thisOf<VideoStreamInstance>(call);
    if (!video) return;
    ASObject* stream = call.nargs > 0 ? call.arg(0).toObject() : nullptr;
    // A value that is no dispatcher is passed on as null, not ignored.
    video->attach(stream && stream->is(CLASS_EVENT_DISPATCHER) ? stream : nullptr);
}

} // namespace

void registerFiltersPackage(AS3Engine* engine) {
    ASPackage* filters = engine->findPackage(String("flash.filters"), true);
    // The base has no creator and comes first because the three filters are registered with it as
    // their superclass.
    ASClass* base = registerNativeClass(filters, "BitmapFilter", nullptr, &constructNothing, nullptr);
    registerNativeClass(filters, "BlurFilter", &createBlur, &constructBlur, base);
    registerNativeClass(filters, "ColorMatrixFilter", &createColorMatrix, &constructColorMatrix, base);
    registerNativeClass(filters, "DisplacementMapFilter", &createDisplacementMap, &constructDisplacementMap,
                        base);
    ASPackage* media = engine->findPackage(String("flash.media"), true);
    ASClass* video = registerNativeClass(media, "Video", &createVideo, &constructVideo, nullptr);
    const char* const names[] = {"attachNetStream"};
    const NativeFunction natives[] = {&nativeAttachNetStream};
    addBuiltinMethods(video, names, natives, 1);
}

} // namespace plume
