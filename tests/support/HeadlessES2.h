#pragma once

#include "GLDriverDoubles.h"
#include "MesaScreen.h"

#include "lumora/math/Color.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>

namespace testsupport {

// Opens a headless screen of the given size and starts an ES 2.0 driver drawing on it, cleared to
// `clear`. When the screen, the GL entry points or the driver's start fail, the calling test is
// marked failed and `driver` stays null.
void openES2Screen(std::unique_ptr<MesaScreen>& screen,
                   lumora::video::detail::CProgrammableGLFunctionPointerSet& functions,
                   boost::intrusive_ptr<OpenGLES2DriverDouble>& driver,
                   const lumora::core::dimension2d<int32_t>& size, const lumora::video::SColor& clear);

} // namespace testsupport
