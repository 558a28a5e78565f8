#pragma once

#include "plume/base/Array.h"
#include "plume/base/Rect.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/WeakPtr.h"
#include "plume/display/Character.h"
#include "plume/render/BitmapInfo.h"
#include "plume/script/ASObject.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {
class CImage;
class ITexture;
} // namespace video
} // namespace lumora

namespace plume {

class ASClass;
class ASPackage;

// flash.display's BitmapData: display objects drawn into a render target of its size. A draw is only
// queued; the Root renders the bitmap data at the start of its next display, replaying every draw so
// far, and reads the target back for getPixel. Class ids 62 and 0.
class ASBitmapData : public ASObject {
public:
    static constexpr int kClassId = 62;

    explicit ASBitmapData(Player* player);
    ~ASBitmapData() override;

    bool is(int classId) const override { return classId == kClassId || ASObject::is(classId); }
    bool getStandardMember(int id, ASValue* out) override;

    // A render target of the size from the render handler.
    void setSize(int width, int height);
    // Shows a loaded image instead of drawn content.
    void setImage(BitmapInfo* bitmap);
    // Queues the source and puts this bitmap data on its Root's list to render.
    void draw(Character* source);
    // Into the target: every draw so far, each source alone with identity placement; then read back.
    void render();
    // alpha << 24 | red << 16 | green << 8 | blue of the last render, 0 before one.
    int32_t getPixel(int x, int y) const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    BitmapInfo* getTarget() const { return target_.get(); }

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    array<weak_ptr<Character>> draws_;
    smart_ptr<BitmapInfo> target_;
    boost::intrusive_ptr<lumora::video::CImage> image_;
};

// flash.display's Bitmap: shows a bitmap data over 0..width by 0..height. Class ids 61, 54, 1 and 0.
class ASBitmap : public Character {
public:
    static constexpr int kClassId = 61;

    explicit ASBitmap(Player* player);

    bool is(int classId) const override;
    bool getStandardMember(int id, ASValue* out) override;
    bool setStandardMember(int id, const ASValue& value) override;
    void display() override;
    void getBound(Rect* bound) override;
    Character* getTopmostMouseEntity(float x, float y) override;
    bool hitTest(float x, float y, bool shapeFlag) override;
    void clearRefs(int32_t stamp) override;

    // Null shows nothing.
    void setBitmapData(ASBitmapData* data);
    ASBitmapData* getBitmapData() const { return data_.get(); }

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    smart_ptr<ASBitmapData> data_;
    Rect bounds_;
};

// A Bitmap showing a new BitmapData made from the texture (the Loader's image); null when the classes
// or the render handler are missing.
Character* createBitmapOf(Player* player, lumora::video::ITexture* texture);
// BitmapDataChannel, BitmapData and Bitmap in the package flash.display.
void registerBitmapClasses(ASPackage* display, ASClass* object);

} // namespace plume
