/*
 * Lists the GL entry points once, as X-macros, and expands them into a struct of function
 * pointers. loadProgrammableGLFunctions expands the same lists into lookups, so an entry added to
 * a list gets both its member and its load without another edit. The list chosen decides what a
 * failed lookup means: in the first two it makes the loader return false, in the optional one it
 * only leaves the pointer null. The set has to be filled before use, since a call through an entry
 * that was never loaded goes through a null pointer.
 */
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

// The OpenGL ES 2.0 entry points the programmable driver calls, as X(pointer type, name without "gl").
#define LUMORA_PROGRAMMABLE_GL_ENTRY_POINTS(X)                                                               \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                             \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                           \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                     \
    X(PFNGLBLENDCOLORPROC, BlendColor)                                                                       \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                                                                 \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                                         \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                       \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                                 \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                               \
    X(PFNGLCLEARPROC, Clear)                                                                                 \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                       \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                                                                     \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                                                                   \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, CompressedTexImage2D)                                                   \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC, CompressedTexSubImage2D)                                             \
    X(PFNGLCOPYTEXIMAGE2DPROC, CopyTexImage2D)                                                               \
    X(PFNGLCOPYTEXSUBIMAGE2DPROC, CopyTexSubImage2D)                                                         \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                                         \
    X(PFNGLCULLFACEPROC, CullFace)                                                                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                       \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                     \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                               \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                         \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                         \
    X(PFNGLDEPTHRANGEFPROC, DepthRangef)                                                                     \
    X(PFNGLDISABLEPROC, Disable)                                                                             \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                           \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                       \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                                   \
    X(PFNGLENABLEPROC, Enable)                                                                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                             \
    X(PFNGLFLUSHPROC, Flush)                                                                                 \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                             \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                   \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                         \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                       \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                             \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                           \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                     \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                               \
    X(PFNGLGETERRORPROC, GetError)                                                                           \
    X(PFNGLGETFLOATVPROC, GetFloatv)                                                                         \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                     \
    X(PFNGLGETSTRINGPROC, GetString)                                                                         \
    X(PFNGLLINEWIDTHPROC, LineWidth)                                                                         \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                     \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                                                 \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                       \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                                     \
    X(PFNGLSAMPLECOVERAGEPROC, SampleCoverage)                                                               \
    X(PFNGLSCISSORPROC, Scissor)                                                                             \
    X(PFNGLSTENCILFUNCPROC, StencilFunc)                                                                     \
    X(PFNGLSTENCILMASKPROC, StencilMask)                                                                     \
    X(PFNGLSTENCILOPPROC, StencilOp)                                                                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                       \
    X(PFNGLTEXPARAMETERFPROC, TexParameterf)                                                                 \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                 \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                       \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                                               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                     \
    X(PFNGLVIEWPORTPROC, Viewport)

// The GLSL entry points: programs, stages and uniforms.
#define LUMORA_GLSL_GL_ENTRY_POINTS(X)                                                                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                 \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                 \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                   \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                 \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                   \
    X(PFNGLGETACTIVEATTRIBPROC, GetActiveAttrib)                                                             \
    X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform)                                                           \
    X(PFNGLGETATTRIBLOCATIONPROC, GetAttribLocation)                                                         \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                   \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                           \
    X(PFNGLGETSHADERSOURCEPROC, GetShaderSource)                                                             \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                     \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                   \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                         \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv)                                                                       \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                         \
    X(PFNGLUNIFORM1IVPROC, Uniform1iv)                                                                       \
    X(PFNGLUNIFORM2FVPROC, Uniform2fv)                                                                       \
    X(PFNGLUNIFORM2IVPROC, Uniform2iv)                                                                       \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                                                       \
    X(PFNGLUNIFORM3IVPROC, Uniform3iv)                                                                       \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                                       \
    X(PFNGLUNIFORM4IVPROC, Uniform4iv)                                                                       \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)

// Entry points of extensions and of later GL versions: null when the context lacks them, and called only
// where the extension or version says they are there.
#define LUMORA_OPTIONAL_GL_ENTRY_POINTS(X)                                                                   \
    X(PFNGLBEGINQUERYEXTPROC, BeginQueryEXT)                                                                 \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                             \
    X(PFNGLDELETEQUERIESEXTPROC, DeleteQueriesEXT)                                                           \
    X(PFNGLDISCARDFRAMEBUFFEREXTPROC, DiscardFramebufferEXT)                                                 \
    X(PFNGLENDQUERYEXTPROC, EndQueryEXT)                                                                     \
    X(PFNGLGENQUERIESEXTPROC, GenQueriesEXT)                                                                 \
    X(PFNGLGETQUERYOBJECTUIVEXTPROC, GetQueryObjectuivEXT)                                                   \
    X(PFNGLINVALIDATEFRAMEBUFFERPROC, InvalidateFramebuffer)                                                 \
    X(PFNGLMAPBUFFEROESPROC, MapBufferOES)                                                                   \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample)                               \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC, RenderbufferStorageMultisampleAPPLE)                     \
    X(PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC, ResolveMultisampleFramebufferAPPLE)                       \
    X(PFNGLUNMAPBUFFEROESPROC, UnmapBufferOES)

namespace lumora {
namespace video {
namespace detail {

// One pointer per entry point. The driver never calls GL by symbol: the set is filled from the
// context (loadProgrammableGLFunctions) or, in tests, with recording stand-ins.
struct CProgrammableGLFunctionPointerSet {
// For ActiveTexture this gives "PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;", and the loader
// builds "glActiveTexture" from the same name. A name must therefore be the exact GL name after
// the prefix, with any suffix: BeginQueryEXT is looked up as "glBeginQueryEXT". A misspelt name
// still compiles and shows up only as a failed lookup. The pointer type is not checked against the
// name either, because the loader casts whatever address it gets to the type listed. The semicolon
// belongs to the macro, as the lists put no separator between entries.
#define LUMORA_DECLARE_GL_ENTRY(type, name) type name = nullptr;
    // All three lists become members of one struct, so a name may stand in only one of them, and
    // once; a repeat is a compile error. The null initialisers make a fresh set testable entry by
    // entry, and an entry that is not filled by hand or by the loader stays null. For an optional
    // entry a non-null pointer does not prove support: eglGetProcAddress may return an address for
    // a function the current context does not implement. The extension or version has to be
    // checked as well before the call.
    LUMORA_PROGRAMMABLE_GL_ENTRY_POINTS(LUMORA_DECLARE_GL_ENTRY)
    LUMORA_GLSL_GL_ENTRY_POINTS(LUMORA_DECLARE_GL_ENTRY)
    LUMORA_OPTIONAL_GL_ENTRY_POINTS(LUMORA_DECLARE_GL_ENTRY)
#undef LUMORA_DECLARE_GL_ENTRY
};

// Fills every entry from the current context's implementation; false when a required one is missing.
bool loadProgrammableGLFunctions(CProgrammableGLFunctionPointerSet& set);

} // namespace detail
} // namespace video
} // namespace lumora
