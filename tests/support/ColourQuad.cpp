/*
 * Supplies a minimal shader and a rectangle for GL drawing tests. The shader transforms positions
 * by the world-view-projection matrix and fills with the uniform colour; the rectangle provides
 * the matching position attribute and nothing else. Both are made through the driver passed in,
 * and the rectangle comes without indices, so the caller chooses how to draw it.
 */
#include "support/ColourQuad.h"

#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/opengles/GLSLShaderManager.h"

#include <cstring>
#include <string>

namespace testsupport {

using namespace lumora;

namespace {

const char kVertexSource[] = "attribute highp vec4 Vertex;\n"
                             "uniform mediump mat4 WorldViewProjectionMatrix;\n"
                             "void main() { gl_Position = WorldViewProjectionMatrix * Vertex; }\n";
const char kFragmentSource[] = "precision mediump float;\nuniform vec4 colour;\n"
                               "void main() { gl_FragColor = colour; }\n";

} // namespace

boost::intrusive_ptr<video::IShader> makeColourShader(video::CProgrammableGLDriver& driver,
                                                      const char* name) {
    // The name "flat" gives "flat.vs" and "flat.fs", used both for the memory files and in the
    // createShader call.
    const std::string vertexName = std::string(name) + ".vs";
    const std::string fragmentName = std::string(name) + ".fs";
    // One is subtracted from sizeof to leave the terminating NUL out of the source text.
    const boost::intrusive_ptr<io::IReadFile> vertex(new io::CMemoryReadFile(
        kVertexSource, int32_t(sizeof(kVertexSource) - 1), vertexName.c_str(), false));
    const boost::intrusive_ptr<io::IReadFile> fragment(new io::CMemoryReadFile(
        kFragmentSource, int32_t(sizeof(kFragmentSource) - 1), fragmentName.c_str(), false));
    return driver.getGLSLShaderManager()->createShader(name, vertexName.c_str(), "", fragmentName.c_str(), "",
                                                       vertex.get(), fragment.get());
}

boost::intrusive_ptr<video::CVertexStreams> makeClientQuad(video::IVideoDriver& driver, float halfWidth,
                                                           float halfHeight) {
    // Lower left, lower right, upper left, upper right: strip order, centred on the origin at z =
    // 0. The four corners of three floats take 48 bytes, and the half extents 2 and 1 give a
    // rectangle 4 wide and 2 high.
    const float corners[] = {-halfWidth, -halfHeight, 0, halfWidth, -halfHeight, 0,
                             -halfWidth, halfHeight,  0, halfWidth, halfHeight,  0};
    boost::intrusive_ptr<video::CVertexStreams> streams =
        video::CVertexStreams::create(1u << video::EVA_POSITION);
    boost::intrusive_ptr<video::IBuffer> vertices =
        driver.createBuffer(video::EBT_VERTEX, video::EBU_NONE, sizeof(corners), nullptr, false);
    vertices->resetClientData(sizeof(corners), new uint8_t[sizeof(corners)], true, false);
    std::memcpy(vertices->getClientData(), corners, sizeof(corners));
    streams->setStreams(vertices, 1u << video::EVA_POSITION, false, false);
    streams->setVertexCount(4);
    return streams;
}

} // namespace testsupport
