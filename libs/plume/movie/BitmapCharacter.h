#pragma once

#include "plume/base/SmartPtr.h"
#include "plume/display/CharacterDef.h"
#include "plume/render/BitmapInfo.h"

namespace plume {

// A bitmap of the movie's dictionary: its BitmapInfo, bounded by the image's own size. Class id 38.
class BitmapCharacter : public CharacterDef {
public:
    BitmapCharacter(Player* player, BitmapInfo* bitmap);

    bool is(int classId) const override;
    void getBound(Rect* bound) const override;
    // The image over its bound, as two triangles, in the instance's world transforms.
    void display(Character* instance) override;
    // Edges included.
    bool pointTestLocal(float x, float y) const override;
    BitmapInfo* getBitmapInfo() const { return bitmap_.get(); }

private:
    smart_ptr<BitmapInfo> bitmap_;
};

// A bitmap over the rectangle as two triangles, in the instance's world transforms, clamped.
void drawBitmapQuad(Character* instance, BitmapInfo* bitmap, const Rect& bound);

} // namespace plume
