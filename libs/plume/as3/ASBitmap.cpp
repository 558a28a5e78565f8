/*
 * Implements a script-visible picture and the display object that shows it. A script's draw only
 * queues the source and registers the picture with the Root; render later replays the queue into
 * the render target and keeps a read-back, from which getPixel answers. The display object draws
 * that target as a quad and uses a copy of the picture's size for its bounds and hit tests. That
 * copy is taken in setBitmapData, so the picture must have its size before it is attached.
 */
#include "plume/as3/ASBitmap.h"

#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/base/Color.h"
#include "plume/base/CxForm.h"
#include "plume/base/Finite.h"
#include "plume/base/Matrix.h"
#include "plume/base/Point.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ClassIds.h"

#include "lumora/video/ITexture.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/Image.h"

namespace plume {

namespace {

constexpr int kWidthMember = 8;
constexpr int kHeightMember = 9;
constexpr int kBitmapDataMember = 78;
constexpr uint8_t kOpaque = 255;

// Gives null for a value that holds no object or one of another class. The class id test is what
// makes the static_cast valid.
ASBitmapData* bitmapDataOf(const ASValue& value) {
    ASObject* object = value.toObject();
    return object && object->is(ASBitmapData::kClassId) ? static_cast<ASBitmapData*>(object) : nullptr;
}

ASBitmapData* thisBitmapData(const FunctionCall& call) {
    return call.thisPtr && call.thisPtr->is(ASBitmapData::kClassId) ? static_cast<ASBitmapData*>(call.thisPtr)
                                                                    : nullptr;
}

ASObject* createBitmapData(Player* player) {
    return new ASBitmapData(player);
}

// width, height; the transparency and fill colour arguments are not used.
void constructBitmapData(const FunctionCall& call) {
    if (ASBitmapData* data = thisBitmapData(call))
        data->setSize(saturatedInt(call.arg(0).toNumber()), saturatedInt(call.arg(1).toNumber()));
}

void nativeDraw(const FunctionCall& call) {
    ASBitmapData* data = thisBitmapData(call);
    // The argument count is checked before the argument is read, and the class id before the cast
    // to Character; a source failing either is ignored.
    ASObject* source = call.nargs > 0 ? call.arg(0).toObject() : nullptr;
    if (data && source && source->is(CLASS_CHARACTER)) data->draw(static_cast<Character*>(source));
}

void nativeGetPixel(const FunctionCall& call) {
    if (ASBitmapData* data = thisBitmapData(call))
        call.result->setNumber(
            data->getPixel(saturatedInt(call.arg(0).toNumber()), saturatedInt(call.arg(1).toNumber())));
}

ASObject* createBitmap(Player* player) {
    return new ASBitmap(player);
}

void constructBitmap(const FunctionCall& call) {
    if (call.thisPtr && call.thisPtr->is(ASBitmap::kClassId))
        static_cast<ASBitmap*>(call.thisPtr)->setBitmapData(bitmapDataOf(call.arg(0)));
}

// The source alone, unplaced, for one draw; its parent and placement come back afterwards.
void displayAlone(Character* source) {
    // Holds a reference until the end, so that detaching or displaying the source cannot free it
    // before its state is put back.
    const smart_ptr<Character> held(source);
    Character* parent = source->getParent();
    // These are copies, because the setters below overwrite the source's own values.
    const Matrix matrix = source->getMatrix();
    const CxForm cxform = source->getCxForm();
    source->setParent(nullptr);
    source->setMatrix(Matrix());
    source->setCxForm(CxForm());
    source->display();
    source->setParent(parent);
    source->setMatrix(matrix);
    source->setCxForm(cxform);
}

} // namespace

ASBitmapData::ASBitmapData(Player* player) : ASObject(player) {}

ASBitmapData::~ASBitmapData() = default;

bool ASBitmapData::getStandardMember(int id, ASValue* out) {
    if (id != kWidthMember && id != kHeightMember) return ASObject::getStandardMember(id, out);
    // Reports the stored size, which exists even when no render target could be made.
    out->setNumber(id == kWidthMember ? width_ : height_);
    return true;
}

void ASBitmapData::setSize(int width, int height) {
    // The size is recorded before the early return, so scripts can read it without a render
    // handler or with an empty size.
    width_ = width;
    height_ = height;
    RenderHandler* handler = getRenderHandler();
    if (!handler || width <= 0 || height <= 0) return;
    BitmapInfo::Params params;
    params.kind = BitmapInfo::KIND_RENDER_TARGET;
    params.width = params.imageWidth = width;
    params.height = params.imageHeight = height;
    target_ = handler->createBitmapInfo(params);
}

void ASBitmapData::setImage(BitmapInfo* bitmap) {
    target_ = bitmap;
    width_ = bitmap ? bitmap->getWidth() : 0;
    height_ = bitmap ? bitmap->getHeight() : 0;
}

void ASBitmapData::draw(Character* source) {
    // The queue holds weak references and does not keep a source alive. A source drawn twice is
    // queued twice, and it appears as it looks when render runs, not as it looked at this call.
    draws_.push_back(weak_ptr<Character>(source));
    Player* player = getPlayer();
    if (Root* root = player ? player->getRoot() : nullptr) root->addPendingBitmapData(this);
}

void ASBitmapData::render() {
    RenderHandler* handler = getRenderHandler();
    Player* player = getPlayer();
    if (!handler || !target_ || !player) return;
    // Keeps this object alive while the sources display, in case that drops the last other
    // reference.
    const smart_ptr<ASBitmapData> held(this);
    // The target is set before beginDisplay, so that the whole pass goes into it rather than to
    // the screen.
    handler->setTarget(target_.get());
    handler->setContext(player->getContext());
    // The pass starts from opaque white, and the view box equals the pixel size, so one unit is
    // one pixel: a 200 by 100 picture covers 0..200 and 0..100.
    handler->beginDisplay(Color{kOpaque, kOpaque, kOpaque, kOpaque}, 0, 0, width_, height_, 0, float(width_),
                          0, float(height_));
    // The size is read again on every pass and elements are reached by index, so a draw queued
    // during the replay is picked up without an iterator going stale. Sources that no longer exist
    // give null and are skipped.
    for (int i = 0; i < draws_.size(); ++i)
        if (Character* source = draws_[i].get()) displayAlone(source);
    handler->endDisplay();
    handler->setContext(nullptr);
    // The read-back has to come after endDisplay, when the drawing is finished, and before the
    // target is reset, or it would capture something else. Without a driver the previous image
    // stays.
    if (lumora::video::IVideoDriver* driver = handler->getVideoDriver()) image_ = driver->createScreenShot();
    handler->setTarget(nullptr);
}

int32_t ASBitmapData::getPixel(int x, int y) const {
    if (!image_) return 0;
    const auto& size = image_->getSize();
    // Negative values are rejected before the unsigned casts, which would turn them into huge
    // numbers. The test uses the image's own size, and it also keeps the row calculation below
    // from wrapping: with height 100, y 0 reads row 99 and y 99 reads row 0.
    if (x < 0 || y < 0 || uint32_t(x) >= size.Width || uint32_t(y) >= size.Height) return 0;
    // A render target's picture stands upside down in its read-back: rows bottom up.
    const lumora::video::SColor c = image_->getPixel(uint32_t(x), size.Height - 1 - uint32_t(y));
    // The casts keep 255 << 24 from overflowing a signed int. Opaque red packs to 0xFFFF0000,
    // which reaches the script as -65536.
    return int32_t(uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b));
}

ASBitmap::ASBitmap(Player* player) : Character(player, nullptr, -1, kClassId) {}

bool ASBitmap::is(int classId) const {
    return classId == CLASS_EVENT_DISPATCHER || Character::is(classId);
}

bool ASBitmap::getStandardMember(int id, ASValue* out) {
    if (id != kBitmapDataMember) return Character::getStandardMember(id, out);
    out->setObject(data_.get());
    return true;
}

bool ASBitmap::setStandardMember(int id, const ASValue& value) {
    if (id != kBitmapDataMember) return Character::setStandardMember(id, value);
    // A value that is not a bitmap data arrives as null and clears the picture; the member still
    // counts as handled.
    setBitmapData(bitmapDataOf(value));
    return true;
}

// The bounds are a snapshot: data of 320 by 200 gives 0..320 by 0..200, and a later setSize on the
// data does not change them until it is attached again.
void ASBitmap::setBitmapData(ASBitmapData* data) {
    data_ = data;
    bounds_ = Rect();
    if (data) {
        bounds_.xMax = float(data->getWidth());
        bounds_.yMax = float(data->getHeight());
    }
    invalidate();
}

void ASBitmap::display() {
    // A hidden or empty bitmap returns here, so its display callback is not invoked either.
    if (!getVisible() || !data_) return;
    updateMatrices();
    drawBitmapQuad(this, data_->getTarget(), bounds_);
    invokeDisplayCallback();
}

void ASBitmap::getBound(Rect* bound) {
    *bound = bounds_;
    getMatrix().transformRect(bound);
}

Character* ASBitmap::getTopmostMouseEntity(float x, float y) {
    // The point comes in the parent's coordinates and is taken back into the bitmap's own. A
    // bitmap 100 wide moved right by 50 turns x 60 into 10, a hit, and x 160 into 110, a miss. The
    // edges count as inside.
    Matrix inverse;
    inverse.setInverse(getMatrix());
    const Point local = inverse.transform(Point(x, y));
    return local.x >= bounds_.xMin && local.x <= bounds_.xMax && local.y >= bounds_.yMin &&
                   local.y <= bounds_.yMax
               ? this
               : nullptr;
}

// Tests the rectangle whatever the shape flag says, so transparent pixels hit as well.
bool ASBitmap::hitTest(float x, float y, bool) {
    return getTopmostMouseEntity(x, y) != nullptr;
}

void ASBitmap::clearRefs(int32_t stamp) {
    Character::clearRefs(stamp);
    // Drops data whose stamp is older than this collection pass, meaning marking did not reach it;
    // markReferences is what keeps attached data current.
    if (data_ && data_->getAliveStamp() < stamp) data_ = nullptr;
}

void ASBitmap::markReferences(array<ASObject*>* pending) {
    Character::markReferences(pending);
    if (markReached(data_.get())) pending->push_back(data_.get());
}

Character* createBitmapOf(Player* player, lumora::video::ITexture* texture) {
    RenderHandler* handler = getRenderHandler();
    AS3Engine* engine = player ? player->getAS3Engine() : nullptr;
    if (!handler || !engine) return nullptr;
    const String display("flash.display");
    smart_ptr<ASObject> bitmap(engine->createObject(display, String("Bitmap")));
    smart_ptr<ASObject> data(engine->createObject(display, String("BitmapData")));
    // Both class ids are verified before the static_casts below.
    if (!bitmap || !data || !bitmap->is(ASBitmap::kClassId) || !data->is(ASBitmapData::kClassId))
        return nullptr;
    smart_ptr<BitmapInfo> image(handler->createBitmapInfo(handler->createBitmapInfoParams(texture)));
    // The image must be set before the data is attached, since setBitmapData copies the size and
    // would otherwise take 0 by 0.
    static_cast<ASBitmapData*>(data.get())->setImage(image.get());
    static_cast<ASBitmap*>(bitmap.get())->setBitmapData(static_cast<ASBitmapData*>(data.get()));
    return static_cast<ASBitmap*>(bitmap.get());
}

void registerBitmapClasses(ASPackage* display, ASClass* object) {
    ASClass* channel = registerNativeClass(display, "BitmapDataChannel", nullptr, nullptr, nullptr);
    // Each channel is a separate bit, so scripts can combine them: RED | GREEN is 3.
    const std::pair<const char*, int> channels[] = {{"ALPHA", 8}, {"BLUE", 4}, {"GREEN", 2}, {"RED", 1}};
    for (const auto& entry : channels)
        channel->setMember(String(entry.first), ASValue(entry.second));
    ASClass* data =
        registerNativeClass(display, "BitmapData", &createBitmapData, &constructBitmapData, nullptr);
    // The two arrays are matched by position, and the count passed below must equal their length.
    const char* const names[] = {"draw", "getPixel"};
    const NativeFunction natives[] = {&nativeDraw, &nativeGetPixel};
    addBuiltinMethods(data, names, natives, 2);
    registerNativeClass(display, "Bitmap", &createBitmap, &constructBitmap, object);
}

} // namespace plume
