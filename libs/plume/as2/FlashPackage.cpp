/*
 * Builds the nested objects behind flash.geom: the outer object holds geom, whose constructors are
 * installed from one table, so a further class is added as a row there. Each call creates new
 * objects rather than sharing earlier ones.
 */
#include "plume/as2/FlashPackage.h"

#include "plume/as2/ASColorTransform.h"
#include "plume/as2/ASMatrix.h"
#include "plume/as2/ASPoint.h"
#include "plume/as2/ASTransform.h"
#include "plume/base/String.h"
#include "plume/script/BuiltinMethods.h"

namespace plume {

namespace {

const BuiltinMethod kGeomClasses[] = {
    {"Point", pointConstructor},
    {"Matrix", matrixConstructor},
    {"Transform", transformConstructor},
    {"ColorTransform", colorTransformConstructor},
};

} // namespace

ASObject* createGeomPackage(Player* player) {
    ASObject* geom = new ASObject(player);
    installMethods(geom, kGeomClasses);
    return geom;
}

ASObject* createFlashPackage(Player* player) {
    ASObject* flash = new ASObject(player);
    flash->builtinMember(String("geom"), ASValue(createGeomPackage(player)));
    return flash;
}

} // namespace plume
