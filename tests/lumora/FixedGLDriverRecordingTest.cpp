// The OpenGL ES 1.1 driver against a recording entry-point set: start-up, the state mirror, the
// parameter commit, matrices and client arrays with generated coordinates and colours.
#include "EngineEnvironment.h"
#include "support/CapturingLogger.h"
#include "support/ClientMemoryBuffer.h"
#include "support/EngineDoubles.h"
#include "support/GLDriverDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingFixedGLFunctions.h"

#include "lumora/io/CAttributes.h"
#include "lumora/video/TriangleList.h"
#include "lumora/video/material/FixedGLDriverBinding.h"
#include "lumora/video/material/FixedGLShaderManager.h"
#include "lumora/video/material/Material.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::glCall;
using Calls = std::vector<std::string>;
using Vertex = SFixedGLShaderVertexState;
using Fragment = SFixedGLShaderFragmentState;

const core::dimension2d<int32_t> kScreen(64, 32);

// The float values of a recorded "glName(…, [a, b, …])" call.
std::vector<float> arrayOf(const std::string& call) {
    std::vector<float> values;
    const size_t open = call.find('[');
    if (open == std::string::npos) return values;
    std::istringstream in(call.substr(open + 1));
    float value = 0;
    char separator = 0;
    // Each turn reads a number and then the comma or closing bracket after it. After the last
    // bracket the next character is no number, so the extraction fails and ends the loop: "[0, 0,
    // 1, 0])" gives four values.
    while (in >> value) {
        values.push_back(value);
        in >> separator;
    }
    return values;
}

// The recorder plays the GL: it answers the driver's start-up queries from its strings and
// integers and keeps each call as text. A test changes those answers before start(), because the
// driver takes them in while it initialises, then sets a material, adds streams and draws, and
// compares the recorded calls. Clearing the calls between two steps limits a check to what the
// second step sent.
class FixedGLDriverRecordingTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gl.strings[GL_VERSION] = "OpenGL ES-CM 1.1";
        gl.strings[GL_RENDERER] = "Recorder";
        gl.strings[GL_VENDOR] = "Tests";
        gl.strings[GL_EXTENSIONS] = "GL_OES_framebuffer_object GL_OES_blend_subtract ";
        // These limits come back through the driver's queries; with two texture units, tests can
        // use units 0 and 1.
        gl.integers[GL_MAX_TEXTURE_UNITS] = {2};
        gl.integers[GL_MAX_LIGHTS] = {8};
        gl.integers[GL_MAX_CLIP_PLANES] = {6};
        gl.integers[GL_STENCIL_BITS] = {8};
    }
    void TearDown() override {
        // The materials were built with the driver and are released before it. The stream buffers
        // are client memory made without the driver and may outlive it.
        materials.clear();
        driver.reset();
        EngineTest::TearDown();
    }

    bool start() {
        // A second start() in a test replaces the driver, which is how a test tries other strings
        // or extensions.
        driver = new testsupport::FixedGLDriverDouble(gl.fixedFunctions(), kScreen);
        const bool started = driver->genericDriverInit(kScreen);
        // Drops the calls made during start-up, so a test sees just those its own steps cause.
        gl.calls.clear();
        return started;
    }

    boost::intrusive_ptr<CFixedGLShader> shader(const Vertex& vertex, const Fragment& fragment) {
        return static_cast<CFixedGLShaderManager*>(driver->getShaderManager())
            ->createShader("", vertex, fragment);
    }

    // A one-pass material of the shader whose parameters of the listed types bind to material
    // parameters of the same type.
    boost::intrusive_ptr<CMaterial> material(const boost::intrusive_ptr<CFixedGLShader>& pass,
                                             const std::vector<std::pair<uint8_t, uint8_t>>& typed = {},
                                             const detail::renderpass::SRenderState& state = {}) {
        testsupport::RendererBuilder builder;
        std::map<uint8_t, uint16_t> ids;
        for (const auto& [type, valueType] : typed) {
            // The size is read before the entry is inserted, so ids count from 0 in the order of
            // the builder calls. The listed types must be distinct to keep the two in step.
            ids[type] = static_cast<uint16_t>(ids.size());
            builder.parameter(getShaderParameterTypeNames()[type], type, valueType);
        }
        std::vector<uint16_t> bindings;
        // The bindings form one flat list, stage after stage, and within a stage in parameter
        // order. Automatic parameters come first in each stage and get no entry, so the index
        // starts after them.
        for (uint32_t stage = 0; stage < IShader::kStageCount; ++stage)
            for (uint16_t i = pass->getAutomaticParameterCount(stage); i < pass->getParameterCount(stage);
                 ++i) {
                // A light's properties bind to the light.
                const uint8_t type = pass->getParameters(stage)[i].Type;
                const bool lightProperty = type >= ESPT_LIGHT_POSITION && type <= ESPT_LIGHT_SPOT_CUTOFF;
                const auto found = ids.find(lightProperty ? uint8_t(ESPT_LIGHT) : type);
                bindings.push_back(found == ids.end() ? CMaterialRenderer::kNoParameter : found->second);
            }
        builder.technique("T").pass(pass, bindings, state);
        // The fixture keeps a reference until TearDown, so a raw pointer taken from a returned
        // temporary stays valid for the whole test.
        materials.push_back(CMaterial::allocate(builder.build(driver.get(), "fixed"), "m", 0));
        return materials.back();
    }

    uint16_t idOf(const CMaterial& m, uint8_t type) const {
        return m.getRenderer()->getParameterIDByType(type);
    }

    // Client-memory streams of the attributes, each `count` vertices of `components` values.
    template <typename T>
    void addStream(uint32_t attribute, uint32_t valueType, uint16_t components,
                   const std::vector<T>& values) {
        // The values are often a temporary list that is gone after this call, so the buffer has to
        // hold its own copy. A second call for the same attribute replaces the first.
        buffers[attribute] = testsupport::ClientMemoryBuffer::withCopyOf(
            values.data(), static_cast<uint32_t>(values.size() * sizeof(T)), EBT_VERTEX, EBU_NONE);
        // The stride assumes packed values: 12 bytes for three floats, 4 for four bytes.
        types[attribute] = {valueType, components, static_cast<uint16_t>(components * sizeof(T))};
    }

    void draw(uint32_t first, uint32_t end) {
        uint32_t mask = 0;
        for (const auto& entry : buffers)
            mask |= 1u << entry.first;
        // The streams are rebuilt for each draw from the attributes added so far, with one mask
        // bit for each.
        streams = CVertexStreams::create(mask);
        for (SVertexStream& record : *streams) {
            const auto found = buffers.find(record.attribute);
            if (found == buffers.end()) continue;
            record.buffer = found->second;
            record.valueType = types[record.attribute].valueType;
            record.componentCount = types[record.attribute].components;
            record.stride = types[record.attribute].stride;
        }
        CPrimitiveStream primitives;
        primitives.primitiveType = EPT_TRIANGLES;
        // There is no index buffer, so the count is the number of vertices: draw(0, 3) is one
        // triangle.
        primitives.indexCount = end - first;
        primitives.firstVertex = first;
        primitives.endVertex = end;
        driver->drawImpl(streams.get(), primitives, nullptr);
    }

    // The outer loop runs over the calls, so the result keeps the order in which they were sent.
    // The whole text is compared, so enabling or disabling another capability is not picked up.
    Calls lightSwitches() const {
        Calls found;
        for (const std::string& call : gl.calls)
            for (uint32_t light = 0; light < 8; ++light)
                if (call == glCall("glEnable", GL_LIGHT0 + light) ||
                    call == glCall("glDisable", GL_LIGHT0 + light))
                    found.push_back(call);
        return found;
    }

    struct SType {
        uint32_t valueType;
        uint16_t components;
        uint16_t stride;
    };

    // Declared before the driver, so it is destroyed after it. The driver calls into it through
    // the function set it was given.
    testsupport::RecordingFixedGL gl;
    boost::intrusive_ptr<testsupport::FixedGLDriverDouble> driver;
    // Holds each material made by material() until TearDown.
    std::vector<boost::intrusive_ptr<CMaterial>> materials;
    std::map<uint32_t, boost::intrusive_ptr<testsupport::ClientMemoryBuffer>> buffers;
    std::map<uint32_t, SType> types;
    boost::intrusive_ptr<CVertexStreams> streams;
};

TEST_F(FixedGLDriverRecordingTest, StartUpLogsTheVersionAndRefusesProgrammableContexts) {
    {
        // The logger lives in this block, so the second start below runs without it.
        testsupport::CapturingLogger log;
        // Must be set before start(), which reads the version. Version 1.0 still starts and merely
        // warns, while the ES 2.0 string further down makes start() fail.
        gl.strings[GL_VERSION] = "OpenGL ES-CM 1.0";
        ASSERT_TRUE(start());
        EXPECT_TRUE(log.contains("    Warning: OpenGL|ES driver version is not 1.1 or better."));
        EXPECT_EQ(driver->getDriverType(), static_cast<uint32_t>(EDT_OGLES1));
        // The two limits are the values SetUp gave the recorder.
        EXPECT_EQ(driver->getTextureUnitCount(), 2u);
        EXPECT_EQ(driver->getMaxClipPlanes(), 6u);
    }
    gl.strings[GL_VERSION] = "OpenGL ES 2.0";
    EXPECT_FALSE(start());
}

TEST_F(FixedGLDriverRecordingTest, FixedStateStartsFromTheMirrorsDefaults) {
    ASSERT_TRUE(start());
    // The driver compares new values with this mirror and skips equal ones. Its start values must
    // therefore match what GL really holds, or a needed first call would be left out.
    const CFixedGLDriver::SFixedStateCache& cache = driver->getFixedState();
    EXPECT_EQ(cache.Units[0].Combiner,
              Fragment::STexEnvState::kDefaultCombiner | Fragment::STexEnvState::kReadsTexture);
    // GL's initial material diffuse is 0.8, and 0.8 × 255 = 204.
    EXPECT_EQ(cache.MaterialDiffuse, SColor(204, 204, 204, 255));
    // The light-model ambient is set to black once at start-up.
    EXPECT_EQ(cache.LightModelAmbient, SColorf(0, 0, 0, 0));
    // GL's initial cutoff of 180 degrees means that a light has no cone. Light 3 stands for a
    // light nothing has touched.
    EXPECT_EQ(cache.Lights[3].SpotCutoff, 180.0f);
}

TEST_F(FixedGLDriverRecordingTest, FewerLightsDisableOnlyTheLightsAboveTheNewCount) {
    ASSERT_TRUE(start());
    Vertex four, two;
    four.setLightCount(4);
    two.setLightCount(2);
    // No light is on after start-up, so four lights need four enables.
    driver->setMaterial(material(shader(four, Fragment())), nullptr);
    EXPECT_EQ(lightSwitches(), (Calls{glCall("glEnable", GL_LIGHT0), glCall("glEnable", GL_LIGHT0 + 1),
                                      glCall("glEnable", GL_LIGHT0 + 2), glCall("glEnable", GL_LIGHT0 + 3)}));
    gl.calls.clear();
    driver->setMaterial(material(shader(two, Fragment())), nullptr);
    // Lights 0 and 1 stay on and need no call. Just the two above the new count of 2 are switched
    // off.
    EXPECT_EQ(lightSwitches(),
              (Calls{glCall("glDisable", GL_LIGHT0 + 2), glCall("glDisable", GL_LIGHT0 + 3)}));
}

TEST_F(FixedGLDriverRecordingTest, ASharedVertexStateSendsNoVertexStateCalls) {
    ASSERT_TRUE(start());
    Vertex vertex;
    vertex.setLightCount(1);
    vertex.setFogMode(Vertex::EFM_LINEAR);
    vertex.setNormalizeEnable(true);
    Fragment plain, alphaTested;
    alphaTested.setAlphaTestEnable(true);
    // Sends the shared vertex state once. The two checks after it make sure there was something to
    // send, or the comparison at the end would prove nothing.
    driver->setMaterial(material(shader(vertex, plain)), nullptr);
    EXPECT_FALSE(gl.callsNamed("glShadeModel").empty());
    EXPECT_FALSE(gl.callsNamed("glFogf").empty());
    gl.calls.clear();
    // Both shaders use the same vertex state, so its shading, fog and normalise settings are
    // skipped and the alpha test is the one difference left.
    driver->setMaterial(material(shader(vertex, alphaTested)), nullptr);
    EXPECT_EQ(gl.stateCalls(), (Calls{glCall("glEnable", GL_ALPHA_TEST)}));
}

TEST_F(FixedGLDriverRecordingTest, AnotherAlphaFunctionWithAnUnchangedReferenceIsSent) {
    ASSERT_TRUE(start());
    Fragment greater, less;
    greater.setAlphaTestEnable(true);
    // As the checks below show, function 4 arrives as GL_GREATER and function 1 as GL_LESS.
    greater.setAlphaFunc(4);
    less.setAlphaTestEnable(true);
    less.setAlphaFunc(1);
    const auto first = material(shader(Vertex(), greater), {{ESPT_ALPHA_REF, ESPVT_FLOAT}});
    const auto second = material(shader(Vertex(), less), {{ESPT_ALPHA_REF, ESPVT_FLOAT}});
    ASSERT_TRUE(first->setParameter(idOf(*first, ESPT_ALPHA_REF), 0, 0.5f));
    ASSERT_TRUE(second->setParameter(idOf(*second, ESPT_ALPHA_REF), 0, 0.5f));
    driver->setMaterial(first, nullptr);
    EXPECT_EQ(gl.callsNamed("glAlphaFunc"), (Calls{glCall("glAlphaFunc", GL_GREATER, 0.5f)}));
    gl.calls.clear();
    // glAlphaFunc carries the function and the reference together. A mirror that compared the
    // reference alone would see 0.5 twice and leave GL_GREATER in force.
    driver->setMaterial(second, nullptr);
    EXPECT_EQ(gl.callsNamed("glAlphaFunc"), (Calls{glCall("glAlphaFunc", GL_LESS, 0.5f)}));
}

TEST_F(FixedGLDriverRecordingTest, DiffuseColourWithoutLightingBecomesTheVertexColour) {
    ASSERT_TRUE(start());
    const auto unlit = material(shader(Vertex(), Fragment()), {{ESPT_DIFFUSE_COLOR, ESPVT_COLOR}});
    ASSERT_TRUE(unlit->setParameter(idOf(*unlit, ESPT_DIFFUSE_COLOR), 0, SColor(200, 100, 50, 255)));
    driver->setMaterial(unlit, nullptr);
    // GL ignores the material while lighting is off, so the colour has to travel another way.
    EXPECT_TRUE(gl.callsNamed("glMaterialfv").empty());
    // There is no colour stream, so GL takes its current colour for each vertex, which is the one
    // glColor4ub sets.
    addStream<float>(EVA_POSITION, EVAVT_FLOAT, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    draw(0, 3);
    EXPECT_EQ(gl.callsNamed("glColor4ub"), (Calls{glCall("glColor4ub", 200, 100, 50, 255)}));
}

TEST_F(FixedGLDriverRecordingTest, LightsAreSentInViewSpaceWithTheirColoursScaledByIntensity) {
    ASSERT_TRUE(start());
    Vertex vertex;
    vertex.setLightCount(1);
    const auto lit = material(shader(vertex, Fragment()), {{ESPT_LIGHT, ESPVT_LIGHT}});
    // Every light property of the shader binds the one light.
    boost::intrusive_ptr<CLight> light(new CLight());
    light->Type = ELK_DIRECTIONAL;
    // Scaled by the intensity of 2 this becomes (2, 1, 0.5, 2), as expected below; alpha is scaled
    // too and nothing is clamped to 1.
    light->DiffuseColor = SColorf(1.0f, 0.5f, 0.25f, 1.0f);
    light->Intensity = 2.0f;
    ASSERT_TRUE(lit->setParameter(idOf(*lit, ESPT_LIGHT), 0, light.get()));
    core::matrix4 view;
    // The -5 also serves as a marker: it ends up in element 14 of the loaded matrix, by which the
    // view load is found among the calls.
    view.setTranslation(core::vector3df(0, 0, -5));
    driver->setTransform(ETS_VIEW, view);
    driver->setMaterial(lit, nullptr);
    addStream<float>(EVA_POSITION, EVAVT_FLOAT, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    addStream<float>(EVA_NORMAL, EVAVT_FLOAT, 3, {0, 0, 1, 0, 0, 1, 0, 0, 1});
    // The lights must be sent by the draw itself, since anything sent with the material is dropped
    // here.
    gl.calls.clear();
    draw(0, 3);
    const Calls sent = gl.callsNamed("glLightfv");
    // In the recorded text 16384 is GL_LIGHT0, 4609 GL_DIFFUSE and 4611 GL_POSITION.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "glLightfv(16384, 4609, [2, 1, 0.5, 2])"), sent.end());
    // A directional light's position is its direction with w = 0, sent under the view matrix.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "glLightfv(16384, 4611, [0, 0, 1, 0])"), sent.end());
    // GL transforms a light's position by the modelview matrix that is current when the call is
    // made. The view matrix must therefore be loaded before it, or the light would be placed with
    // some other matrix.
    const auto lightCall =
        std::find(gl.calls.begin(), gl.calls.end(), "glLightfv(16384, 4611, [0, 0, 1, 0])");
    // The name is tested first, so element 14 is read just from calls that carry a whole 4 × 4
    // matrix.
    const auto viewLoad = std::find_if(gl.calls.begin(), gl.calls.end(), [](const std::string& call) {
        return call.rfind("glLoadMatrixf(", 0) == 0 && arrayOf(call)[14] == -5.0f;
    });
    // If no view load is found, its position is the end of the list and this check fails.
    EXPECT_LT(viewLoad - gl.calls.begin(), lightCall - gl.calls.begin());
}

TEST_F(FixedGLDriverRecordingTest, ByteNormalsUnderSimpleSphereMapPushANormalisingTextureMatrix) {
    ASSERT_TRUE(start());
    Vertex vertex;
    // Both units generate coordinates from the normals, so one matrix per unit is expected.
    vertex.setTexGen(0, Vertex::ETG_SIMPLE_SPHERE_MAP);
    vertex.setTexGen(1, Vertex::ETG_SIMPLE_SPHERE_MAP);
    Fragment fragment;
    fragment.setActiveUnitCount(2);
    driver->setMaterial(material(shader(vertex, fragment)), nullptr);
    addStream<float>(EVA_POSITION, EVAVT_FLOAT, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    // Three normals of four signed bytes each, the fourth value filling up the 4-byte stride. The
    // first uses -128, the lowest value a byte can hold.
    addStream<int8_t>(EVA_NORMAL, EVAVT_BYTE, 4, {-128, 0, 127, 0, 0, 0, 127, 0, 0, 0, 127, 0});
    gl.calls.clear();
    draw(0, 3);
    const Calls pushed = gl.callsNamed("glMultMatrixf");
    ASSERT_EQ(pushed.size(), 2u);
    for (const std::string& call : pushed) {
        const std::vector<float> m = arrayOf(call);
        ASSERT_EQ(m.size(), 16u);
        // The range -128 to 127 has to map onto -1 to 1, which takes a scale of 2/255 and an
        // offset of 1/255: -128 × 2/255 + 1/255 = -1, and 127 × 2/255 + 1/255 = 1. Elements 0 and
        // 12 hold them for x, 5 and 13 for y.
        EXPECT_NEAR(m[0] * -128 + m[12], -1.0f, 1e-6f);
        EXPECT_NEAR(m[5] * 127 + m[13], 1.0f, 1e-6f);
    }
    // Both pushes are popped after the draw, back in the modelview mode.
    EXPECT_EQ(gl.callsNamed("glPopMatrix").size(), 2u);
    // Later matrix calls act on the current mode, so a draw that ended in the texture mode would
    // send them to the wrong stack.
    EXPECT_EQ(gl.callsNamed("glMatrixMode").back(), glCall("glMatrixMode", GL_MODELVIEW));
}

TEST_F(FixedGLDriverRecordingTest, SphereMapWithoutNormalsLogsAndDrawsTheUnitWithZeroCoordinates) {
    ASSERT_TRUE(start());
    Vertex vertex;
    vertex.setTexGen(0, Vertex::ETG_SPHERE_MAP);
    Fragment fragment;
    fragment.setActiveUnitCount(1);
    driver->setMaterial(material(shader(vertex, fragment)), nullptr);
    // Positions alone: the sphere map has no normals to work from.
    addStream<float>(EVA_POSITION, EVAVT_FLOAT, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    // Made after the material is set, so the message must come from the draw.
    testsupport::CapturingLogger log;
    draw(0, 3);
    EXPECT_TRUE(log.contains("sphere map tex gen with no normal stream!"));
    // Without a coordinate array GL uses the unit's current coordinate. Setting it to zero keeps
    // the draw from depending on what an earlier one left there.
    EXPECT_EQ(gl.callsNamed("glMultiTexCoord4f"),
              (Calls{glCall("glMultiTexCoord4f", GL_TEXTURE0, 0.f, 0.f, 0.f, 0.f)}));
    EXPECT_TRUE(gl.callsNamed("glTexCoordPointer").empty());
}

TEST_F(FixedGLDriverRecordingTest, ObjectSpaceDirectionalColourIsOneColourForTheDraw) {
    ASSERT_TRUE(start());
    Vertex vertex;
    vertex.setColorGen(Vertex::ECG_OBJECT_SPACE_DIRECTIONAL);
    driver->setMaterial(material(shader(vertex, Fragment())), nullptr);
    core::matrix4 world;
    // A translation does not turn a direction, so the expected colour must not change with it.
    // (0.5, 0.5, 1) equals the direction (0, 0, 1) packed as v × 0.5 + 0.5.
    world.setTranslation(core::vector3df(10, 0, 0));
    driver->setTransform(ETS_WORLD, world);
    addStream<float>(EVA_POSITION, EVAVT_FLOAT, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    // Three white vertex colours of 4 bytes. The generated colour takes their place, so no colour
    // array may be set up.
    addStream<uint8_t>(EVA_COLOR0, EVAVT_UBYTE, 4, std::vector<uint8_t>(12, 255));
    draw(0, 3);
    EXPECT_EQ(gl.callsNamed("glColor4f"), (Calls{glCall("glColor4f", 0.5f, 0.5f, 1.0f, 1.0f)}));
    EXPECT_TRUE(gl.callsNamed("glColorPointer").empty());
    EXPECT_TRUE(gl.callsNamed("glEnableClientState").end() ==
                std::find(gl.callsNamed("glEnableClientState").begin(),
                          gl.callsNamed("glEnableClientState").end(),
                          glCall("glEnableClientState", GL_COLOR_ARRAY)));
}

TEST_F(FixedGLDriverRecordingTest, UnlitBatchesIgnoreTextureMatrixAndDiffuseButNotShaderStateOrTexture) {
    ASSERT_TRUE(start());
    Fragment textured;
    textured.setActiveUnitCount(1);
    Fragment alphaTested = textured;
    alphaTested.setAlphaTestEnable(true);
    const auto unlit = shader(Vertex(), textured);
    const std::vector<std::pair<uint8_t, uint8_t>> typed = {{ESPT_DIFFUSE_COLOR, ESPVT_COLOR},
                                                            {ESPT_TEXTURE, ESPVT_SAMPLER2D},
                                                            {ESPT_TEXTURE_MATRIX, ESPVT_FLOAT4X4}};
    boost::intrusive_ptr<ITexture> stone(new testsupport::GLTextureDouble(driver.get(), 1));
    boost::intrusive_ptr<ITexture> grass(new testsupport::GLTextureDouble(driver.get(), 2));
    // Makes a material that differs from the first one just in what the arguments say, so each
    // check below tests one difference or, for the scroll and diffuse case, two that should not
    // matter.
    const auto make = [&](const boost::intrusive_ptr<CFixedGLShader>& pass, ITexture* texture, float scroll,
                          SColor diffuse, const detail::renderpass::SRenderState& state = {}) {
        const auto m = material(pass, typed, state);
        core::matrix4 scrolled;
        scrolled[8] = scroll;
        EXPECT_TRUE(m->setParameter(idOf(*m, ESPT_TEXTURE), 0, texture));
        EXPECT_TRUE(m->setParameter(idOf(*m, ESPT_TEXTURE_MATRIX), 0, scrolled));
        EXPECT_TRUE(m->setParameter(idOf(*m, ESPT_DIFFUSE_COLOR), 0, diffuse));
        return m;
    };
    // A shader without lights must get the unlit binding.
    const boost::intrusive_ptr<CDriverBinding> binding =
        driver->getShaderManager()->createDriverBinding(unlit.get());
    ASSERT_TRUE(dynamic_cast<CFixedGLUnlitDriverBinding*>(binding.get()));
    const auto first = make(unlit, stone.get(), 0.0f, SColor(255, 0, 0, 255));
    // The batch material is taken from the first material, and the later ones are compared against
    // that batch.
    const boost::intrusive_ptr<CMaterial> batch = binding->getBatchMaterial(*first, 0);
    ASSERT_TRUE(batch);
    EXPECT_EQ(std::string(batch->getEffectiveTechnique()->Name.c_str()), "ZeTechnique");
    EXPECT_TRUE(binding->isBatchCompatible(first.get(), 0));
    // Another texture matrix and another diffuse colour may share the batch.
    EXPECT_TRUE(binding->isBatchCompatible(make(unlit, stone.get(), 0.5f, SColor(0, 0, 255, 255)).get(), 0));
    // A batch is drawn with one texture, so another one has to end it.
    EXPECT_FALSE(binding->isBatchCompatible(make(unlit, grass.get(), 0.0f, SColor(255, 0, 0, 255)).get(), 0));
    // Same texture and parameters, but the alpha test makes it another fragment state.
    EXPECT_FALSE(binding->isBatchCompatible(
        make(shader(Vertex(), alphaTested), stone.get(), 0.0f, SColor(255, 0, 0, 255)).get(), 0));
    detail::renderpass::SRenderState blended;
    // The shader and texture stay the same here; the pass's render state alone breaks the batch.
    blended.set(detail::renderpass::BlendEnable, 1);
    EXPECT_FALSE(
        binding->isBatchCompatible(make(unlit, stone.get(), 0.0f, SColor(255, 0, 0, 255), blended).get(), 0));
    // A null material is simply incompatible.
    EXPECT_FALSE(binding->isBatchCompatible(nullptr, 0));
}

TEST_F(FixedGLDriverRecordingTest, TheLitBindingMakesItsColourMaterialVariantOnce) {
    ASSERT_TRUE(start());
    Vertex lit;
    lit.setLightCount(1);
    const auto own = shader(lit, Fragment());
    auto* manager = static_cast<CFixedGLShaderManager*>(driver->getShaderManager());
    // Taken after the shader has added its own vertex state, so the difference at the end counts
    // what the variant adds.
    const size_t states = manager->getVertexStateCount();
    const boost::intrusive_ptr<CDriverBinding> binding = manager->createDriverBinding(own.get());
    auto* litBinding = dynamic_cast<CFixedGLLitDriverBinding*>(binding.get());
    ASSERT_TRUE(litBinding);
    // Without vertex colours to feed the material, the binding keeps using the shader it was made
    // for.
    EXPECT_EQ(litBinding->getShaderVariant(false), own.get());
    CFixedGLShader* variant = litBinding->getShaderVariant(true);
    ASSERT_TRUE(variant);
    EXPECT_NE(variant, own.get());
    // The variant keeps the light count of the original and adds the colour material switch.
    EXPECT_TRUE(variant->getVertexState()->getColorMaterialEnable());
    EXPECT_EQ(variant->getVertexState()->getLightCount(), 1u);
    // The second request must return the same shader, and the count below has grown by 1 although
    // the variant was asked for twice.
    EXPECT_EQ(litBinding->getShaderVariant(true), variant);
    EXPECT_EQ(manager->getVertexStateCount(), states + 1);
}

TEST_F(FixedGLDriverRecordingTest, BlendEquationsNeedTheExtensionElseOnlyAdditionBlends) {
    using namespace detail::renderpass;
    const testsupport::CapturingLogger::Entry refused{ELL_ERROR, "Blend equation not supported", "ignoring"};
    struct SCase {
        const char* extensions;
        uint32_t equation;
        Calls sent;
        bool logged;
    };
    // With the extension, equation 1 is sent as a subtraction. Without it the same request sends
    // nothing and logs one error. Equation 0 is addition, which GL does anyway, so it needs
    // neither a call nor a message.
    const SCase cases[] = {
        {"GL_OES_blend_subtract ", 1, {glCall("glBlendEquation", GL_FUNC_SUBTRACT)}, false},
        {"GL_OES_framebuffer_object ", 1, {}, true},
        {"GL_OES_framebuffer_object ", 0, {}, false},
    };
    for (const SCase& c : cases) {
        gl.strings[GL_EXTENSIONS] = c.extensions;
        // The extensions are read at start-up, so each case needs a new driver.
        ASSERT_TRUE(start());
        // Created after the start, so it collects the messages of applyPassState.
        testsupport::CapturingLogger log;
        SRenderState& requested = driver->getRequestedPassState();
        requested.set(BlendEnable, 1);
        requested.set(BlendEquation, c.equation);
        driver->applyPassState();
        EXPECT_EQ(gl.callsNamed("glBlendEquation"), c.sent) << c.extensions << c.equation;
        EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), refused), c.logged ? 1 : 0);
        // A refused equation does not stop the blending itself: the blend function is still sent,
        // once.
        EXPECT_EQ(gl.callsNamed("glBlendFunc").size(), 1u);
    }
}

TEST_F(FixedGLDriverRecordingTest, StencilOperationsClampInsteadOfWrapping) {
    using namespace detail::renderpass;
    ASSERT_TRUE(start());
    SRenderState& requested = driver->getRequestedPassState();
    requested.set(StencilTestEnable, 1);
    // Operations 4 and 3 both arrive as GL_INCR and 6 as GL_DECR, which stop at the ends of the
    // stencil range. Core ES 1.1 has no wrapping versions.
    requested.set(StencilFail, 4);
    requested.set(StencilDepthFail, 6);
    requested.set(StencilDepthPass, 3);
    driver->applyPassState();
    // One operation changes, but glStencilOp takes the three together, so the other two are sent
    // again with it.
    requested.set(StencilDepthPass, 7);
    driver->applyPassState();
    EXPECT_EQ(gl.callsNamed("glStencilOp"), (Calls{glCall("glStencilOp", GL_INCR, GL_DECR, GL_INCR),
                                                   glCall("glStencilOp", GL_INCR, GL_DECR, GL_INVERT)}));
    gl.calls.clear();
    // Nothing has changed since the last call, yet a restore must send the state again because GL
    // may no longer hold it.
    driver->restoreRenderState();
    EXPECT_EQ(gl.callsNamed("glStencilOp"), (Calls{glCall("glStencilOp", GL_INCR, GL_DECR, GL_INVERT)}));
}

TEST_F(FixedGLDriverRecordingTest, ThePassPointSizeIsSentWhenItChanges) {
    ASSERT_TRUE(start());
    detail::renderpass::SRenderState& requested = driver->getRequestedPassState();
    requested.PointSize = 4.0f;
    driver->applyPassState();
    // Applies the same size again. Three applies but two recorded calls show that this one was
    // skipped.
    driver->applyPassState();
    requested.PointSize = 2.5f;
    driver->applyPassState();
    EXPECT_EQ(gl.callsNamed("glPointSize"),
              (Calls{glCall("glPointSize", 4.0f), glCall("glPointSize", 2.5f)}));
}

// A GL texture of the driver with the given LOD bias.
boost::intrusive_ptr<testsupport::GLTextureDouble> biasedTexture(IVideoDriver* driver, uint32_t name,
                                                                 float bias) {
    boost::intrusive_ptr<testsupport::GLTextureDouble> texture(
        new testsupport::GLTextureDouble(driver, name));
    boost::intrusive_ptr<io::CAttributes> sampling(new io::CAttributes());
    // The bias reaches the texture through the attribute reader, so the context and attribute
    // names must match those readSamplingState looks for.
    sampling->pushContext("Sampling State");
    sampling->addFloat("LOD Bias", bias, false);
    sampling->popContext();
    texture->readSamplingState(sampling.get());
    return texture;
}

TEST_F(FixedGLDriverRecordingTest, ATexturesLODBiasIsSentPerUnitWhenItDiffersFromTheUnitsLast) {
    const auto biasOf = [](float bias) {
        return glCall("glTexEnvf", GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
    };
    // The glTexEnvf calls of the filter-control environment, with the texture-unit switches when asked.
    const auto biasCalls = [this](bool withUnits) {
        // The comma closes the number, so a longer one that merely starts with the same digits
        // does not match.
        const std::string bias = "glTexEnvf(" + std::to_string(GL_TEXTURE_FILTER_CONTROL_EXT) + ",";
        Calls found;
        for (const std::string& call : gl.calls)
            if (call.rfind(bias, 0) == 0 || (withUnits && call.rfind("glActiveTexture(", 0) == 0))
                found.push_back(call);
        return found;
    };
    {
        // Without the extension nothing is sent.
        ASSERT_TRUE(start());
        // The block releases this texture before the next start replaces the driver it belongs to.
        const auto sharp = biasedTexture(driver.get(), 7, 1.5f);
        ASSERT_TRUE(driver->setTexture(0, sharp.get(), ETT_2D));
        driver->restoreRenderStates();
        EXPECT_TRUE(biasCalls(false).empty());
    }
    // Takes effect with the start that follows, when the driver reads the extensions again.
    gl.strings[GL_EXTENSIONS] = "GL_OES_framebuffer_object GL_EXT_texture_lod_bias ";
    ASSERT_TRUE(start());
    const auto sharp = biasedTexture(driver.get(), 7, 1.5f);
    const auto alsoSharp = biasedTexture(driver.get(), 8, 1.5f);
    const auto plain = biasedTexture(driver.get(), 9, 0.0f);
    // The bias belongs to the texture unit in GL and not to the texture, so the mirror is kept per
    // unit. Unit 0 gets 1.5 and skips the second texture with the same bias. Unit 1 still holds 0
    // and needs its own 1.5, then a 0 for the plain texture, which would otherwise inherit 1.5.
    // That makes three calls.
    ASSERT_TRUE(driver->setTexture(0, sharp.get(), ETT_2D));
    ASSERT_TRUE(driver->setTexture(0, alsoSharp.get(), ETT_2D)); // unit 0 holds 1.5 already
    ASSERT_TRUE(driver->setTexture(1, sharp.get(), ETT_2D));
    ASSERT_TRUE(driver->setTexture(1, plain.get(), ETT_2D));
    EXPECT_EQ(biasCalls(false), (Calls{biasOf(1.5f), biasOf(1.5f), biasOf(0.0f)}));
    EXPECT_EQ(driver->getFixedState().LODBias[0], 1.5f);
    EXPECT_EQ(driver->getFixedState().LODBias[1], 0.0f);

    // Foreign code may have changed it: a restore sends each unit's bias again, on that unit.
    gl.calls.clear();
    // Each unit must be made active before its bias is sent, since glTexEnvf acts on the active
    // unit. The values come from the mirror: 1.5 for unit 0 and 0 for unit 1.
    driver->restoreRenderStates();
    EXPECT_EQ(biasCalls(true), (Calls{glCall("glActiveTexture", GL_TEXTURE0), biasOf(1.5f),
                                      glCall("glActiveTexture", GL_TEXTURE1), biasOf(0.0f)}));
}

TEST(FixedGLTriangleLists, StripsKeepTheirWindingAndQuadsSplitAroundTheirFirstVertex) {
    const uint16_t strip[] = {0, 1, 2, 3, 4};
    uint16_t out[12] = {};
    // Each strip triangle moves on by one vertex, and the second has its last two swapped: 1, 2, 3
    // becomes 1, 3, 2. Left as it was, it would face the other way and be culled differently from
    // its neighbours.
    ASSERT_EQ(convertToTriangleList(EPT_TRIANGLE_STRIP, strip, EIT_16BIT, 0, 3, 0, out), 3u);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 9), (std::vector<uint16_t>{0, 1, 2, 1, 3, 2, 2, 3, 4}));
    const uint16_t quad[] = {0, 1, 2, 3};
    // Both triangles share the diagonal from 0 to 2 and turn the same way: read from vertex 0 they
    // are 0, 2, 1 and 0, 3, 2.
    ASSERT_EQ(convertToTriangleList(EPT_QUADS, quad, EIT_16BIT, 0, 1, 0, out), 2u);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 6), (std::vector<uint16_t>{1, 0, 2, 2, 0, 3}));
}

TEST_F(FixedGLDriverRecordingTest, WithoutFramebufferObjectsATargetTakesTheWindowIntoItsTextureAsRGBA) {
    // Drops the framebuffer object extension that SetUp lists. The check after the start confirms
    // that the driver has noticed.
    gl.strings[GL_EXTENSIONS] = "GL_OES_blend_subtract ";
    ASSERT_TRUE(start());
    ASSERT_FALSE(driver->queryCapability(detail::EGLC_FRAMEBUFFER_OBJECTS));
    constexpr GLsizei kSide = 16;
    const boost::intrusive_ptr<ITexture> texture = driver->createTexture(
        "target", testsupport::describeTexture(ETT_2D, EPF_R5G6B5, kSide, kSide, false));
    ASSERT_TRUE(texture);
    texture->setData(new uint8_t[texture->getDataSize()](), true, false);
    const boost::intrusive_ptr<IRenderTarget> target = driver->createRenderTarget(texture, 0, 0);
    ASSERT_TRUE(target);
    driver->pushRenderTarget(target);
    // Cleared after the push, so the copy checked below belongs to the pop, when the finished
    // window content is taken into the texture.
    gl.calls.clear();
    driver->popRenderTarget();
    // OpenGL ES 1.1 has no copy into a level the window never specified.
    EXPECT_EQ(gl.callsNamed("glCopyTexImage2D"),
              (Calls{glCall("glCopyTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, kSide, kSide, 0)}));
    EXPECT_TRUE(gl.callsNamed("glCopyTexSubImage2D").empty());
}

} // namespace
