#include "lumora/io/IAttribute.h"

#include "lumora/core/TextWidth.h"

namespace lumora {
namespace io {

std::string IAttribute::getString() const {
    return core::narrow(getWideString().c_str());
}

void IAttribute::setWideString(const wchar_t* text) {
    setString(core::narrow(text).c_str());
}

core::line2d<float> IAttribute::getLine2d() const {
    return core::line2d<float>(core::vector2d<float>(0, 0), core::vector2d<float>(1, 1));
}

core::line2d<int32_t> IAttribute::getLine2di() const {
    return core::line2d<int32_t>(core::vector2d<int32_t>(0, 0), core::vector2d<int32_t>(1, 1));
}

core::line3d<float> IAttribute::getLine3d() const {
    return core::line3d<float>(core::vector3d<float>(0, 0, 0), core::vector3d<float>(1, 1, 1));
}

core::line3d<int32_t> IAttribute::getLine3di() const {
    return core::line3d<int32_t>(core::vector3d<int32_t>(0, 0, 0), core::vector3d<int32_t>(1, 1, 1));
}

} // namespace io
} // namespace lumora
