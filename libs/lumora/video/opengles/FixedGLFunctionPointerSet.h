#pragma once

#include "lumora/video/opengles/GLFunctionPointerSet.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <type_traits>

// The OpenGL ES 1.1 entry points of the fixed-function pipeline, as X(function type, name without "gl").
#define LUMORA_FIXED_GL_ENTRY_POINTS(X)                                                                      \
    X(void(GLenum, GLfloat), AlphaFunc)                                                                      \
    X(void(GLenum), ClientActiveTexture)                                                                     \
    X(void(GLenum, const GLfloat*), ClipPlanef)                                                              \
    X(void(GLfloat, GLfloat, GLfloat, GLfloat), Color4f)                                                     \
    X(void(GLubyte, GLubyte, GLubyte, GLubyte), Color4ub)                                                    \
    X(void(GLint, GLenum, GLsizei, const void*), ColorPointer)                                               \
    X(void(GLenum), DisableClientState)                                                                      \
    X(void(GLenum), EnableClientState)                                                                       \
    X(void(GLenum, GLfloat), Fogf)                                                                           \
    X(void(GLenum, const GLfloat*), Fogfv)                                                                   \
    X(void(GLenum, GLenum), Hint)                                                                            \
    X(void(GLenum, GLenum, GLfloat), Lightf)                                                                 \
    X(void(GLenum, GLenum, const GLfloat*), Lightfv)                                                         \
    X(void(GLenum, GLfloat), LightModelf)                                                                    \
    X(void(GLenum, const GLfloat*), LightModelfv)                                                            \
    X(void(), LoadIdentity)                                                                                  \
    X(void(const GLfloat*), LoadMatrixf)                                                                     \
    X(void(GLenum, GLenum, GLfloat), Materialf)                                                              \
    X(void(GLenum, GLenum, const GLfloat*), Materialfv)                                                      \
    X(void(GLenum), MatrixMode)                                                                              \
    X(void(const GLfloat*), MultMatrixf)                                                                     \
    X(void(GLenum, GLfloat, GLfloat, GLfloat, GLfloat), MultiTexCoord4f)                                     \
    X(void(GLfloat, GLfloat, GLfloat), Normal3f)                                                             \
    X(void(GLenum, GLsizei, const void*), NormalPointer)                                                     \
    X(void(GLenum, GLfloat), PointParameterf)                                                                \
    X(void(GLenum, const GLfloat*), PointParameterfv)                                                        \
    X(void(GLfloat), PointSize)                                                                              \
    X(void(), PopMatrix)                                                                                     \
    X(void(), PushMatrix)                                                                                    \
    X(void(GLenum), ShadeModel)                                                                              \
    X(void(GLint, GLenum, GLsizei, const void*), TexCoordPointer)                                            \
    X(void(GLenum, GLenum, GLfloat), TexEnvf)                                                                \
    X(void(GLenum, GLenum, const GLfloat*), TexEnvfv)                                                        \
    X(void(GLenum, GLenum, GLint), TexEnvi)                                                                  \
    X(void(GLint, GLenum, GLsizei, const void*), VertexPointer)

namespace lumora {
namespace video {
namespace detail {

// The entry points of the OpenGL ES 1.1 driver: the ones the common driver calls, under the same names
// as for OpenGL ES 2.0, and the fixed-function ones. On a 1.1 context the framebuffer, render-buffer,
// mipmap and blend-equation entries are their OES forms, and the entries 1.1 does not have (blend
// colour, programs, vertex attributes) do nothing.
struct CFixedGLFunctionPointerSet : CProgrammableGLFunctionPointerSet {
#define LUMORA_DECLARE_FIXED_GL_ENTRY(type, name) std::add_pointer_t<type> name = nullptr;
    LUMORA_FIXED_GL_ENTRY_POINTS(LUMORA_DECLARE_FIXED_GL_ENTRY)
#undef LUMORA_DECLARE_FIXED_GL_ENTRY
};

// Whether OpenGL ES 1.1 names the entry with the OES suffix (the name has no "gl" prefix).
bool hasOESName(const char* name);

// Fills every entry from the current context's implementation; false when a fixed-function entry is
// missing.
bool loadFixedGLFunctions(CFixedGLFunctionPointerSet& set);

} // namespace detail
} // namespace video
} // namespace lumora
