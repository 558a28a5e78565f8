#include "lumora/video/material/DriverBinding.h"

#include "lumora/video/ShaderParameters.h"

namespace lumora {
namespace video {

uint64_t CDriverBinding::getBatchFlags() const {
    return kPerDrawParameterTypes;
}

} // namespace video
} // namespace lumora
