// The per-draw commit of a material of 20 parameters with three automatic matrices to its GLSL
// program, on an entry-point set whose uploads do nothing; against a hand-written loop of the same
// glUniform calls. The difference is the driver's own cost per commit.
#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/opengles/GLSLShaderManager.h"
#include "support/EngineScope.h"
#include "support/GLDriverDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingGLFunctions.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;

// Sets the driver's commit of material parameters beside a plain loop of uniform uploads. The
// first benchmark describes a program through the GL double's replies, builds a shader and
// material to match, and times only the transform, program and pass setup. The second uploads the
// same number of matrices and vectors directly. One item is one commit of 23 uniforms in both.
constexpr int kCommits = 10000;
constexpr int kParameters = 20;
const char* const kMatrices[] = {"WorldViewProjectionMatrix", "WorldMatrix", "ViewMatrix"};
constexpr int kMatrixCount = 3;

void BM_DriverCommit(benchmark::State& state) {
    testsupport::EngineScope engine;
    testsupport::RecordingGL gl;
    gl.recording = false;
    // These replies and the list of active variables are filled in before the driver and shader
    // are created, since both work through this object's functions.
    gl.strings[GL_VERSION] = "OpenGL ES 2.0";
    gl.strings[GL_SHADING_LANGUAGE_VERSION] = "OpenGL ES GLSL ES 1.00";
    gl.integers[GL_MAX_TEXTURE_IMAGE_UNITS] = {8};
    gl.integers[GL_MAX_VERTEX_ATTRIBS] = {8};
    gl.activeAttributes = {{"position", 1, GL_FLOAT_VEC4}};
    for (const char* matrix : kMatrices)
        gl.activeUniforms.push_back({matrix, 1, GL_FLOAT_MAT4});
    testsupport::RendererBuilder builder;
    std::vector<uint16_t> bindings;
    for (int i = 0; i < kParameters; ++i) {
        // Runs from "valuea" to "valuet" for the 20 parameters. The uniform and the material
        // parameter are given the same name, so they can be paired; beyond 26 parameters the names
        // would leave the alphabet.
        const std::string name = "value" + std::string(1, char('a' + i));
        gl.activeUniforms.push_back({name, 1, GL_FLOAT_VEC4});
        builder.parameter(name.c_str(), ESPT_CONSTANT, ESPVT_FLOAT4);
        // Binds the pass's entry i to material parameter i, in the order in which the builder
        // receives them.
        bindings.push_back(static_cast<uint16_t>(i));
    }
    {
        boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver(
            new testsupport::OpenGLES2DriverDouble(gl.functions(), {640, 960}));
        driver->genericDriverInit({640, 960});
        static const char kSource[] = "void main() {}\n";
        // The size leaves out the literal's terminating zero, so the shader text ends at its last
        // newline.
        const boost::intrusive_ptr<io::IReadFile> vertex(
            new io::CMemoryReadFile(kSource, sizeof(kSource) - 1, "bench.vs", false));
        const boost::intrusive_ptr<io::IReadFile> fragment(
            new io::CMemoryReadFile(kSource, sizeof(kSource) - 1, "bench.fs", false));
        const boost::intrusive_ptr<IShader> shader = driver->getGLSLShaderManager()->createShader(
            "bench", "bench.vs", "", "bench.fs", "", vertex.get(), fragment.get());
        const boost::intrusive_ptr<CMaterial> material = CMaterial::allocate(
            builder.technique("Default").pass(shader, bindings).build(driver.get(), "bench"), "bench", 0);
        // Done once outside the loop, which keeps the cost of changing materials out of the
        // figure.
        driver->setMaterial(material, nullptr);
        for (auto _ : state) {
            for (int i = 0; i < kCommits; ++i) {
                // The world matrix is handed over again before each commit, as a draw of another
                // object would do, though its value stays the identity.
                driver->setTransform(ETS_WORLD, core::IdentityMatrix);
                driver->usePassProgram(0);
                driver->setupPass(0, nullptr, nullptr);
            }
        }
        state.SetItemsProcessed(state.iterations() * kCommits);
        // Takes the material off the driver before the block's end releases the material, the
        // shader and then the driver.
        driver->setMaterial(nullptr, nullptr);
    }
}
BENCHMARK(BM_DriverCommit)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenCommit(benchmark::State& state) {
    const detail::CProgrammableGLFunctionPointerSet& gl = testsupport::noOpGLFunctions();
    const core::matrix4 world;
    // Multiplied once before the loop, so the hand-written side pays for uploads alone and not for
    // deriving the combined matrix.
    const core::matrix4 derived = world * world;
    const float values[kParameters][4] = {};
    for (auto _ : state) {
        for (int i = 0; i < kCommits; ++i) {
            // Matrices take locations 0 to 2, with the derived one at 0, and the vectors 3 to 22.
            // That is the order in which the driver's benchmark lists its uniforms, and makes
            // 230,000 uploads per iteration.
            for (int m = 0; m < kMatrixCount; ++m)
                gl.UniformMatrix4fv(m, 1, GL_FALSE, (m == 0 ? derived : world).pointer());
            for (int p = 0; p < kParameters; ++p)
                gl.Uniform4fv(kMatrixCount + p, 1, values[p]);
        }
        benchmark::DoNotOptimize(values);
    }
    state.SetItemsProcessed(state.iterations() * kCommits);
}
BENCHMARK(BM_HandWrittenCommit)->Unit(benchmark::kMicrosecond);

} // namespace
