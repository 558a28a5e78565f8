#pragma once

#include "lumora/video/opengles/OpenGLES2Driver.h"

#include <boost/intrusive_ptr.hpp>

namespace testsupport {

// A GLSL shader drawing its vertices under the automatic world-view-projection matrix in the one
// colour of its "colour" uniform.
boost::intrusive_ptr<lumora::video::IShader> makeColourShader(lumora::video::CProgrammableGLDriver& driver,
                                                              const char* name);

// A quad of client-memory positions around the origin, half the width and height to each side, for
// makeQuadPrimitives' triangles.
boost::intrusive_ptr<lumora::video::CVertexStreams> makeClientQuad(lumora::video::IVideoDriver& driver,
                                                                   float halfWidth, float halfHeight);

} // namespace testsupport
