#include "plume/shapes/ShapeCharacterDef.h"

#include "plume/base/Stream.h"

namespace plume {

void ShapeCharacterDef::read(Stream* in, int) {
    bound_.read(in);
}

} // namespace plume
