#pragma once

#include "plume/base/SmartPtr.h"
#include "plume/render/Effect.h"
#include "plume/script/ASObject.h"

namespace plume {

// A filter object of script: the record a display object copies into its effect when its `filters`
// member is set. The blur, colour matrix and displacement map filters fill it. Class ids 63 and 0.
class ASBitmapFilter : public ASObject {
public:
    static constexpr int kClassId = 63;

    ASBitmapFilter(Player* player, int kind) : ASObject(player) { filter.kind = kind; }

    bool is(int classId) const override { return classId == kClassId || ASObject::is(classId); }
    void clearRefs(int32_t stamp) override;

    Filter filter;
    // What a filter keeps for script: the colour matrix's array, the displacement map's bitmap data and
    // point objects.
    smart_ptr<ASObject> kept[3];

protected:
    void markReferences(array<ASObject*>* pending) override;
};

} // namespace plume
