// The packages flash.geom (Rectangle of its own; Point and ColorTransform of the AS2 side; Transform,
// which scripts only read from display objects) and flash.xml, which holds nothing.
#include "plume/as2/ASColorTransform.h"
#include "plume/as2/ASPoint.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/ASRectangle.h"
#include "plume/as3/BuiltinPackages.h"

namespace plume {

namespace {

ASObject* createPoint(Player* player) {
    return new ASPoint(player, 0, 0);
}

ASObject* createColorTransform(Player* player) {
    return new ASColorTransform(player, CxForm());
}

} // namespace

void registerGeomPackage(AS3Engine* engine) {
    ASPackage* geom = engine->findPackage(String("flash.geom"), true);
    geom->registerClass(createRectangleClass(engine->getPlayer()));
    registerNativeClass(geom, "Point", &createPoint, &pointConstructor, nullptr);
    registerNativeClass(geom, "ColorTransform", &createColorTransform, &colorTransformConstructor, nullptr);
    // No instance creator: constructing a Transform in script gives null.
    registerNativeClass(geom, "Transform", nullptr, &constructNothing, nullptr);
    engine->findPackage(String("flash.xml"), true);
}

} // namespace plume
