// 10,000 draws through the OpenGL ES driver's drawImpl, alternating two materials (blending on and
// off), on an entry-point set whose calls do nothing; against a hand-written loop of the GL calls the
// driver sends for them. The difference is the driver's own cost per draw.
#include "lumora/video/material/Material.h"
#include "support/EngineScope.h"
#include "support/GLDriverDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingGLFunctions.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace lumora;
using namespace lumora::video;

// Sets the driver's cost per draw beside that of bare GL calls. The first benchmark switches
// between two prepared materials and draws one triangle each time; the second issues the matching
// calls directly through the same kind of function table. Both process the same number of draws
// per iteration, so their rates can be compared directly.
constexpr int kDraws = 10000;
constexpr uint32_t kVertices = 3;

// The blend factors are the same for both materials, so BlendEnable is the only state that differs
// between them.
boost::intrusive_ptr<CMaterial> makeMaterial(IVideoDriver* driver, bool blend) {
    detail::renderpass::SRenderState state;
    state.set(detail::renderpass::BlendEnable, blend ? 1 : 0);
    state.set(detail::renderpass::BlendSource, EBF_SRC_ALPHA);
    state.set(detail::renderpass::BlendDestination, EBF_ONE_MINUS_SRC_ALPHA);
    return CMaterial::allocate(
        testsupport::RendererBuilder().technique("Default").pass(nullptr, state).build(driver, "bench"),
        "bench", 0);
}

void BM_DriverDraws(benchmark::State& state) {
    testsupport::EngineScope engine;
    {
        // The inner block releases the materials first and then the driver, while the engine scope
        // is still alive.
        boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver(
            new testsupport::OpenGLES2DriverDouble(testsupport::noOpGLFunctions(), {640, 960}));
        driver->genericDriverInit({640, 960});
        const boost::intrusive_ptr<CMaterial> materials[2] = {makeMaterial(driver.get(), false),
                                                              makeMaterial(driver.get(), true)};
        CPrimitiveStream triangles;
        triangles.indexCount = triangles.endVertex = kVertices;
        triangles.primitiveType = EPT_TRIANGLES;
        for (auto _ : state) {
            for (int i = 0; i < kDraws; ++i) {
                // Even draws take the opaque material and odd ones the blended one. As 10,000 is
                // even, the alternation also holds from one iteration to the next, so no draw
                // finds its own material already set.
                driver->setMaterial(materials[i & 1], nullptr);
                driver->drawImpl(nullptr, triangles, nullptr);
            }
        }
        state.SetItemsProcessed(state.iterations() * kDraws);
    }
}
BENCHMARK(BM_DriverDraws)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenDraws(benchmark::State& state) {
    const detail::CProgrammableGLFunctionPointerSet& gl = testsupport::noOpGLFunctions();
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) {
            // A blended draw costs five calls and an opaque one two, so a pair makes seven and an
            // iteration 35,000. If the driver sends other calls for these materials, this loop has
            // to follow or the difference loses its meaning.
            if (i & 1) {
                gl.Enable(GL_BLEND);
                gl.BlendEquation(GL_FUNC_ADD);
                gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                gl.BlendColor(0, 0, 0, 0);
            } else {
                gl.Disable(GL_BLEND);
            }
            gl.DrawArrays(GL_TRIANGLES, 0, kVertices);
        }
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_HandWrittenDraws)->Unit(benchmark::kMicrosecond);

} // namespace
