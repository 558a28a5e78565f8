// The package flash.geom as far as the display methods need it: Rectangle and Point objects with
// their coordinates as members.
#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/BuiltinPackages.h"

namespace plume {

namespace {

ASObject* createPlain(Player* player) {
    return new ASObject(player);
}

// Rectangle(x, y, width, height) and Point(x, y): the given coordinates, 0 for the missing ones.
void constructCoordinates(const FunctionCall& call, const char* const* names, int count) {
    if (!call.thisPtr) return;
    for (int i = 0; i < count; ++i)
        call.thisPtr->setMember(String(names[i]), ASValue(call.nargs > i ? call.arg(i).toNumber() : 0.0));
}

void constructRectangle(const FunctionCall& call) {
    const char* const names[] = {"x", "y", "width", "height"};
    constructCoordinates(call, names, 4);
}

void constructPoint(const FunctionCall& call) {
    const char* const names[] = {"x", "y"};
    constructCoordinates(call, names, 2);
}

} // namespace

void registerGeomPackage(AS3Engine* engine) {
    ASPackage* geom = engine->findPackage(String("flash.geom"), true);
    registerNativeClass(geom, "Rectangle", &createPlain, &constructRectangle, nullptr);
    registerNativeClass(geom, "Point", &createPlain, &constructPoint, nullptr);
}

} // namespace plume
