// The OpenGL ES 2.0 driver's upload of automatic and material values to a program's uniforms, against
// the recording entry-point set.
#include "EngineEnvironment.h"
#include "support/EngineDoubles.h"
#include "support/GLDriverDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingGLFunctions.h"

#include "lumora/device/DeviceStub.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/irradiance/IrradianceManager.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/GlobalMaterialParameterManager.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/opengles/GLSLShaderManager.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::glCall;
using testsupport::RecordingGL;

const core::dimension2d<int32_t> kScreen(480, 320);
// The recorder numbers uniforms from here in the order of activeUniforms, so the second one listed
// is at kFirst + 1.
constexpr GLint kFirst = RecordingGL::kFirstUniformLocation;
// Global id 1 is bound as 0x8001, while a plain 0 in the same list means the material's own
// parameter 0.
constexpr uint16_t kGlobalBinding = 0x8000; // a pass's binding id of a global parameter

// A test scripts activeAttributes and activeUniforms, links a program from them, builds a material
// on it, draws, and looks for the expected calls. The scripting has to come before program(),
// because the link reports whatever the lists hold at that moment.
class GLSLCommitRecordingTest : public lumoratest::EngineTest {
protected:
    // The strings and limits are set before the driver is made and initialised, which leaves it an
    // OpenGL ES 2.0 context without extensions.
    void SetUp() override {
        EngineTest::SetUp();
        gl.strings[GL_VERSION] = "OpenGL ES 2.0 build (52)";
        gl.strings[GL_SHADING_LANGUAGE_VERSION] = "OpenGL ES GLSL ES 1.00";
        gl.strings[GL_EXTENSIONS] = "";
        gl.integers[GL_MAX_TEXTURE_IMAGE_UNITS] = {8};
        gl.integers[GL_MAX_VERTEX_ATTRIBS] = {8};
        driver = new testsupport::OpenGLES2DriverDouble(gl.functions(), kScreen);
        ASSERT_TRUE(driver->genericDriverInit(kScreen));
    }
    // The material is built on shaders and textures that the driver made, so it is released first,
    // then the driver, then the environment.
    void TearDown() override {
        material.reset();
        driver.reset();
        EngineTest::TearDown();
    }

    // A program whose link reports the scripted variables.
    boost::intrusive_ptr<IShader> program(const char* name) {
        // The source declares no variables because the program's come from the scripted lists. It
        // is static, so the bytes outlast the two files reading them, and sizeof - 1 leaves out
        // the terminating zero.
        static const char kSource[] = "void main() {}\n";
        const boost::intrusive_ptr<io::IReadFile> vertex(
            new io::CMemoryReadFile(kSource, sizeof(kSource) - 1, "test.vs", false));
        const boost::intrusive_ptr<io::IReadFile> fragment(
            new io::CMemoryReadFile(kSource, sizeof(kSource) - 1, "test.fs", false));
        return driver->getGLSLShaderManager()->createShader(name, "test.vs", "", "test.fs", "", vertex.get(),
                                                            fragment.get());
    }

    // Draws three vertices of the streams with the material, recording only the draw.
    void draw(const boost::intrusive_ptr<CVertexStreams>& streams) {
        // Setting the material comes before the clear, so its own calls are dropped. The uniforms
        // are uploaded inside drawImpl, which is why they are still in the record afterwards.
        driver->setMaterial(material, nullptr);
        CPrimitiveStream primitives;
        // No index buffer is set, so the three vertices go out as glDrawArrays from 0 to 3.
        primitives.indexCount = primitives.endVertex = 3;
        primitives.primitiveType = EPT_TRIANGLES;
        gl.calls.clear();
        driver->drawImpl(streams.get(), primitives, nullptr);
    }

    // A uniform beside the material's one parameter, and the call that must upload its value.
    struct SDerivedUniform {
        const char* uniform;
        GLenum glType;
        std::string expected;
    };
    // For each case: a program with the parameter's own uniform and the case's, a one-parameter
    // material on it holding the value, one draw, and the case's call among those recorded.
    template <typename Value>
    void expectDerivedUniforms(const std::vector<SDerivedUniform>& cases, RecordingGL::ActiveVariable own,
                               const char* parameter, uint8_t type, uint8_t valueType, uint16_t binding,
                               Value* value) {
        // Numbers the programs, so that every case links one under its own name instead of sharing
        // the name of the case before.
        int built = 0;
        for (const SDerivedUniform& c : cases) {
            SCOPED_TRACE(c.uniform);
            gl.activeAttributes = {{"position", 1, GL_FLOAT_VEC4}};
            // The order fixes the locations: the parameter's own uniform gets kFirst and the one
            // under test kFirst + 1, which the callers write as kSecond.
            gl.activeUniforms = {own, {c.uniform, 1, c.glType}};
            const boost::intrusive_ptr<IShader> shader =
                program((std::string(parameter) + " " + std::to_string(built++)).c_str());
            ASSERT_TRUE(shader);
            // The bindings follow the uniforms' order. With binding 0xFFFF the list is {0xFFFF,
            // 0}, and the second entry ties the uniform under test to parameter 0, the value
            // passed in. With binding 0 both uniforms draw on that parameter.
            material = CMaterial::allocate(testsupport::RendererBuilder()
                                               .parameter(parameter, type, valueType)
                                               .technique("Default")
                                               .pass(shader, std::vector<uint16_t>{binding, 0})
                                               .build(driver.get(), parameter),
                                           "m", 0);
            ASSERT_TRUE(material->setParameter(0, 0, value));
            // Streams made with an empty mask carry no attributes; the uniforms are uploaded all
            // the same.
            draw(CVertexStreams::create(0));
            // The whole record is printed on failure, since a wrong value shows up there as a near
            // match.
            EXPECT_TRUE(recorded(c.expected)) << testing::PrintToString(gl.calls);
        }
    }

    // A material whose one parameter is the program's 2D sampler.
    void useTexturedMaterial() {
        // The parameter is called "diffuse" and the uniform "diffuseMap": the binding 0 joins them
        // by index, not by name. A failed assertion leaves just this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        gl.activeAttributes = {{"position", 1, GL_FLOAT_VEC4}};
        gl.activeUniforms = {{"diffuseMap", 1, GL_SAMPLER_2D}};
        const boost::intrusive_ptr<IShader> shader = program("textured");
        ASSERT_TRUE(shader);
        material = CMaterial::allocate(testsupport::RendererBuilder()
                                           .parameter("diffuse", ESPT_TEXTURE, ESPVT_SAMPLER2D)
                                           .technique("Default")
                                           .pass(shader, std::vector<uint16_t>{0})
                                           .build(driver.get(), "textured"),
                                       "m", 0);
    }

    // A material of one pass of the shader that binds the global parameters.
    void useGlobalsMaterial(const boost::intrusive_ptr<IShader>& shader,
                            std::initializer_list<uint16_t> ids) {
        // The nth id serves the nth active uniform, so callers list the ids in the order of
        // activeUniforms.
        std::vector<uint16_t> bindings;
        // The sum is an int and is cast back to 16 bits. An id has to stay below 0x8000, or the
        // bit that marks a global would be carried out: 0x8000 + 0x8000 becomes 0.
        for (uint16_t id : ids)
            bindings.push_back(uint16_t(kGlobalBinding + id));
        material = CMaterial::allocate(testsupport::RendererBuilder()
                                           .technique("Default")
                                           .pass(shader, bindings)
                                           .build(driver.get(), "globals"),
                                       "m", 0);
    }

    // A 2x2 RGBA texture of zero bytes.
    boost::intrusive_ptr<ITexture> zeroTexture(const char* name) {
        boost::intrusive_ptr<ITexture> made =
            driver->createTexture(name, testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, 2, 2, false));
        // The empty parentheses zero the array. No pointer to it is kept here, so it is handed
        // over together with the call.
        made->setData(new uint8_t[made->getDataSize()](), true, false);
        return made;
    }

    // Compares the complete text of a call, arguments included. It says nothing about how often
    // the call was made or in what order.
    bool recorded(const std::string& call) const {
        return std::find(gl.calls.begin(), gl.calls.end(), call) != gl.calls.end();
    }

    // First of the members and so the last destroyed: the driver calls through functions that
    // belong to it.
    RecordingGL gl;
    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;
    boost::intrusive_ptr<CMaterial> material;
};

// The driver is given no near or far distance, just a projection matrix, and has to work both out
// of it.
TEST_F(GLSLCommitRecordingTest, CameraNearAndFarReachFloatAndIntegerPairs) {
    gl.activeAttributes = {{"position", 1, GL_FLOAT_VEC4}};
    gl.activeUniforms = {{"camNearAndFar", 1, GL_FLOAT_VEC2},
                         {"whole_lumoraprops_semcamnearandfar", 1, GL_INT_VEC2}};
    const boost::intrusive_ptr<IShader> shader = program("near far");
    ASSERT_TRUE(shader);
    // Both uniforms are recognised without a material parameter: the first by its plain name, the
    // second by the part after "_lumoraprops_", which is cut off to leave the name "whole".
    ASSERT_EQ(shader->getAutomaticParameterCount(0), 2);
    EXPECT_STREQ(shader->getParameters(0)[1].Name.c_str(), "whole");
    material = CMaterial::allocate(
        testsupport::RendererBuilder().technique("Default").pass(shader).build(driver.get(), "near far"), "m",
        0);
    const float n = 0.1f;
    const float f = 100.0f;
    core::matrix4 projection;
    // For n = 0.1 and f = 100 this is 100.1 / -99.9, about -1.002, and element 14 is 20 / -99.9,
    // about -0.2002. The distances follow from the two: near is m14 / (m10 - 1), or 0.1, and far
    // is m14 / (m10 + 1), or 100.
    projection[10] = (f + n) / (n - f);
    projection[11] = -1;
    projection[14] = 2 * f * n / (n - f);
    projection[15] = 0;
    driver->setTransform(ETS_PROJECTION, projection);
    draw(CVertexStreams::create(0));
    EXPECT_TRUE(recorded(glCall("glUniform2fv", kFirst, 1, 0.1f, 100.0f)));
    // In the integer pair the near distance 0.1 becomes 0, while 100 keeps its value.
    EXPECT_TRUE(recorded(glCall("glUniform2iv", kFirst + 1, 1, 0, 100)));
}

// Values the driver derives from its own state: the eye from the view, the viewport of the current
// target and the point size of the applied pass state, each in the uniform's own width.
TEST_F(GLSLCommitRecordingTest, EyeViewportAndPointSizeReachTheirUniforms) {
    struct SCase {
        const char* uniform;
        GLenum glType;
        std::string expected;
    };
    // The "tint" uniform listed before the one under test takes kFirst.
    constexpr GLint kSecond = kFirst + 1;
    // The same name appears with integer and float types, because the type reported by the link
    // picks both the entry point and the conversion. A four-component eye position gets 1 as its
    // w.
    const SCase cases[] = {
        {"eyepos", GL_FLOAT_VEC3, glCall("glUniform3fv", kSecond, 1, 1.0f, 2.0f, 3.0f)},
        {"eyeposition", GL_FLOAT_VEC4, glCall("glUniform4fv", kSecond, 1, 1.0f, 2.0f, 3.0f, 1.0f)},
        {"viewport", GL_INT_VEC4, glCall("glUniform4iv", kSecond, 1, 8, 4, 200, 100)},
        {"viewport", GL_FLOAT_VEC4, glCall("glUniform4fv", kSecond, 1, 8.0f, 4.0f, 200.0f, 100.0f)},
        {"viewportsize", GL_INT_VEC2, glCall("glUniform2iv", kSecond, 1, 200, 100)},
        {"viewportsize", GL_FLOAT_VEC2, glCall("glUniform2fv", kSecond, 1, 200.0f, 100.0f)},
        {"viewportdimensioninv", GL_FLOAT_VEC2, glCall("glUniform2fv", kSecond, 1, 0.005f, 0.01f)},
        {"pointsize", GL_FLOAT, glCall("glUniform1f", kSecond, 4.0f)},
    };
    core::matrix4 view;
    // The view moves the world by (-1, -2, -3), so the eye, the point it takes to the origin, is
    // at (1, 2, 3).
    view.setTranslation(core::vector3df(-1, -2, -3));
    driver->setTransform(ETS_VIEW, view);
    // The rectangle is given by its corners: x 8 to 208 and y 4 to 104 make a viewport at (8, 4)
    // of 200 by 100. Its inverse dimensions are 1 / 200 = 0.005 and 1 / 100 = 0.01. The y offset
    // is uploaded as 4, not measured from the opposite edge.
    driver->getCurrentRenderTarget()->setViewport(core::recti(8, 4, 208, 104));
    detail::renderpass::SRenderState state;
    // The size travels with the pass: the state is handed to pass() below, and the uniform takes
    // it once that pass is applied.
    state.PointSize = 4.0f;
    int built = 0;
    for (const SCase& c : cases) {
        // The GL type is part of the trace because a name alone does not tell two of the viewport
        // cases apart.
        SCOPED_TRACE(std::string(c.uniform) + " " + std::to_string(c.glType));
        gl.activeAttributes = {{"position", 1, GL_FLOAT_VEC4}};
        // A first uniform keeps the program when the one under test is not a known one.
        gl.activeUniforms = {{"tint", 1, GL_FLOAT_VEC4}, {c.uniform, 1, c.glType}};
        const boost::intrusive_ptr<IShader> shader = program(("derived " + std::to_string(built++)).c_str());
        ASSERT_TRUE(shader);
        material = CMaterial::allocate(
            testsupport::RendererBuilder().technique("Default").pass(shader, state).build(driver.get(), "d"),
            "m", 0);
        draw(CVertexStreams::create(0));
        EXPECT_TRUE(recorded(c.expected)) << testing::PrintToString(gl.calls);
    }
}

// A light subtype uniform bound to the material's light takes that light's value; the light's frame
// places it at (4, 5, 6) with its z axis along -y.
TEST_F(GLSLCommitRecordingTest, LightValuesReachTheirUniforms) {
    constexpr GLint kSecond = kFirst + 1;
    // The multiplied colour is the diffuse colour times the intensity 2, alpha included: (0.5,
    // 0.25, 1, 1) gives (1, 0.5, 2, 2). The plain colour and the intensity are uploaded unscaled.
    const std::vector<SDerivedUniform> cases = {
        {"lightPosition", GL_FLOAT_VEC4, glCall("glUniform4fv", kSecond, 1, 4.0f, 5.0f, 6.0f, 1.0f)},
        {"lightDirection", GL_FLOAT_VEC3, glCall("glUniform3fv", kSecond, 1, 0.0f, -1.0f, 0.0f)},
        {"lightDiffuseColor", GL_FLOAT_VEC4, glCall("glUniform4fv", kSecond, 1, 0.5f, 0.25f, 1.0f, 1.0f)},
        {"lightDiffuseColorMultiplied", GL_FLOAT_VEC4,
         glCall("glUniform4fv", kSecond, 1, 1.0f, 0.5f, 2.0f, 2.0f)},
        {"lightIntensity", GL_FLOAT, glCall("glUniform1f", kSecond, 2.0f)},
        {"lightAttenuation", GL_FLOAT_VEC3, glCall("glUniform3fv", kSecond, 1, 1.0f, 0.5f, 0.25f)},
        {"lightSpotCutoff", GL_FLOAT, glCall("glUniform1f", kSecond, 30.0f)},
    };
    core::matrix4 frame;
    // Four floats make one row: the third row (0, -1, 0) is the z axis that the direction uniform
    // takes, and the fourth (4, 5, 6) is the position.
    const float rows[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 4, 5, 6, 1};
    std::copy(rows, rows + 16, frame.pointer());
    // The light is given the frame's address. The frame is declared first, so it is still there
    // when the light goes.
    const boost::intrusive_ptr<CLight> light(new CLight(&frame));
    light->DiffuseColor = SColorf(0.5f, 0.25f, 1.0f, 1.0f);
    light->Intensity = 2.0f;
    light->Attenuation.set(1.0f, 0.5f, 0.25f);
    // The cutoff uniform receives this same 30, without conversion to radians or to a cosine.
    light->OuterConeAngle = 30.0f;
    // The program's first uniform, "tint", is there to occupy kFirst; the light is bound to the
    // uniform after it.
    expectDerivedUniforms(cases, {"tint", 1, GL_FLOAT_VEC4}, "light", ESPT_LIGHT, ESPVT_LIGHT, 0xFFFF,
                          light.get());
}

// Uniforms named after a sampler with a suffix take that pass's texture's values: a 2 x 2 texture.
TEST_F(GLSLCommitRecordingTest, TextureDerivedValuesReachTheirUniforms) {
    constexpr GLint kSecond = kFirst + 1;
    // With both sides 2, the inverses are 1 / 2 = 0.5, and "sizeplusinv" packs the size and its
    // inverse into one vector. The scale and offset of this texture are the identity, 1 and 0.
    const std::vector<SDerivedUniform> cases = {
        {"diffuseMap_size", GL_FLOAT_VEC2, glCall("glUniform2fv", kSecond, 1, 2.0f, 2.0f)},
        {"diffuseMap_sizeinv", GL_FLOAT_VEC2, glCall("glUniform2fv", kSecond, 1, 0.5f, 0.5f)},
        {"diffuseMap_sizeplusinv", GL_FLOAT_VEC4, glCall("glUniform4fv", kSecond, 1, 2.0f, 2.0f, 0.5f, 0.5f)},
        {"diffuseMap_widthinv", GL_FLOAT, glCall("glUniform1f", kSecond, 0.5f)},
        {"diffuseMap_texscaleoffset", GL_FLOAT_VEC4,
         glCall("glUniform4fv", kSecond, 1, 1.0f, 1.0f, 0.0f, 0.0f)},
    };
    const boost::intrusive_ptr<ITexture> texture = zeroTexture("derived");
    // Binding 0 gives the sampler the texture parameter, and the suffixed uniform beside it reads
    // the same parameter.
    expectDerivedUniforms(cases, {"diffuseMap", 1, GL_SAMPLER_2D}, "diffuse", ESPT_TEXTURE, ESPVT_SAMPLER2D,
                          0, texture.get());
}

// Texture coordinates stored as integers need their decode factor multiplied in somewhere; here it
// goes into the scale uniform, so the vertex data stays as it is.
TEST_F(GLSLCommitRecordingTest, ATexCoordScaleOnQuantizedCoordinatesTakesTheDecodeScale) {
    gl.activeAttributes = {{"position", 1, GL_FLOAT_VEC4}, {"texcoord0", 1, GL_FLOAT_VEC2}};
    gl.activeUniforms = {{"texcoord0_scale", 1, GL_FLOAT_VEC2}};
    const boost::intrusive_ptr<IShader> shader = program("scaled");
    ASSERT_TRUE(shader);
    ASSERT_EQ(shader->getParameterCount(0), 1);
    // The uniform's name yields both facts: "_scale" the type, and "texcoord0" the attribute whose
    // decode applies, kept as SubID.
    EXPECT_EQ(shader->getParameters(0)[0].Type, ESPT_TEXCOORD_SCALE);
    EXPECT_EQ(shader->getParameters(0)[0].SubID, EVA_TEXCOORD0);
    material = CMaterial::allocate(testsupport::RendererBuilder()
                                       .parameter("scale", ESPT_TEXCOORD_SCALE, ESPVT_FLOAT2)
                                       .technique("Default")
                                       .pass(shader, std::vector<uint16_t>{0})
                                       .build(driver.get(), "scaled"),
                                   "m", 0);
    ASSERT_TRUE(material->setParameter(0, 0, core::vector2df(2, 2)));
    const boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::create(1u << EVA_TEXCOORD0);
    // Three pairs of u and v. With a decode scale of 1 / 1024 the stored 1024 stands for 1.0.
    uint16_t coordinates[6] = {0, 0, 1024, 0, 0, 1024};
    const boost::intrusive_ptr<IBuffer> buffer =
        driver->createBuffer(EBT_VERTEX, EBU_NONE, sizeof(coordinates), coordinates, false);
    for (SVertexStream& record : *streams)
        if (record.attribute == EVA_TEXCOORD0) {
            record.buffer = buffer;
            record.valueType = EVAVT_USHORT;
            record.componentCount = 2;
            // Two 16-bit components take 4 bytes.
            record.stride = 4;
        }
    // The upload is the material's 2 times 1 / 1024. A stored 1024 multiplied by that in a shader
    // gives 2, just as a decoded 1.0 times 2 would.
    streams->setDecode(EVA_TEXCOORD0, SDecodeRecord{{1.0f / 1024, 1.0f / 1024, 1}, {0, 0, 0}});
    draw(streams);
    EXPECT_TRUE(recorded(glCall("glUniform2fv", kFirst, 1, 2.0f / 1024, 2.0f / 1024)));

    // Without the decode the material's value goes through unchanged.
    streams->setDecode(EVA_TEXCOORD0, SDecodeRecord{{1, 1, 1}, {0, 0, 0}});
    draw(streams);
    EXPECT_TRUE(recorded(glCall("glUniform2fv", kFirst, 1, 2.0f, 2.0f)));
}

std::vector<std::string> drawCalls(const std::vector<std::string>& calls) {
    std::vector<std::string> draws;
    // rfind with position 0 tests for a prefix, so this keeps both glDrawArrays and glDrawElements
    // calls.
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(draws),
                 [](const std::string& call) { return call.rfind("glDraw", 0) == 0; });
    return draws;
}

TEST_F(GLSLCommitRecordingTest, ATextureFirstBoundByACommitIsNotPrimedInsideIt) {
    ASSERT_NO_FATAL_FAILURE(useTexturedMaterial());
    // With this option a texture's first bind issues a small draw of its own, which would be an
    // extra draw if it happened while another draw is being committed.
    driver->setOption(EDO_PRIME_TEXTURES, true);

    // Outside a draw a first bind primes: one point drawn with the texture.
    const boost::intrusive_ptr<ITexture> outside = zeroTexture("outside");
    gl.calls.clear();
    // This establishes that priming is active here. Without it, the single draw counted below
    // would prove nothing.
    ASSERT_TRUE(outside->bind(0, 0));
    ASSERT_EQ(drawCalls(gl.calls).size(), 1u) << "priming works on this entry-point set";

    // A second texture is needed because priming belongs to the first bind, and the one above has
    // already had it.
    const boost::intrusive_ptr<ITexture> texture = zeroTexture("first bound by the commit");
    ASSERT_TRUE(material->setParameter(0, 0, texture.get()));
    draw(CVertexStreams::create(0));
    const std::vector<std::string> draws = drawCalls(gl.calls);
    // One draw in the record, and it is the triangles: the commit bound the texture without
    // drawing a point for it.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], glCall("glDrawArrays", GL_TRIANGLES, 0, 3));
}

// What the texture manager's bound callback runs, set by a test.
std::function<void()>& boundWork() {
    static std::function<void()> work;
    return work;
}

void runBoundWork(ITexture*) {
    // Calling an empty std::function throws, so binds that happen while no work is set pass
    // through here without effect.
    if (boundWork()) boundWork()();
}

// A loader thread adds a global parameter while the frame binds a global texture for the first time:
// the bind runs with the values' lock let go, so the loader is not held until the commit ends.
TEST_F(GLSLCommitRecordingTest, ALoaderAddsAGlobalWhileTheFrameBindsAGlobalTexture) {
    // The limit turns a deadlock into a failure. If the bind ran with the lock held, the draw
    // would wait for the loader and the loader for the draw; after five seconds the draw goes on,
    // releases the lock, and the loader can still be joined.
    constexpr auto kLoaderWait = std::chrono::seconds(5);
    gl.activeAttributes = {{"position", 1, GL_FLOAT_VEC4}};
    gl.activeUniforms = {{"shadowMap", 1, GL_SAMPLER_2D}};
    const boost::intrusive_ptr<IShader> shader = program("shadowed");
    ASSERT_TRUE(shader);
    CGlobalMaterialParameterManager& globals = driver->getGlobalMaterialParameters();
    const uint16_t id = globals.addParameter("shadowMap", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1, 0).first;
    ASSERT_NE(id, CGlobalMaterialParameterManager::kNoParameter);
    useGlobalsMaterial(shader, {id});
    const boost::intrusive_ptr<ITexture> texture = zeroTexture("shadow");
    // Setting the value does not bind the texture, so its first bind is left for the draw below.
    ASSERT_TRUE(globals.setParameter(id, 0, texture.get()));

    // The thread and the promise live outside the callback because the loader may outlast it. Both
    // are still there when the thread is joined.
    std::thread loader;
    std::promise<void> added;
    bool addedDuringBind = false;
    boundWork() = [&] {
        // This may run just once: assigning to a thread that is still joinable ends the program,
        // and the promise can be set a single time. One global texture bound for the first time
        // gives one callback.
        loader = std::thread([&] {
            globals.addParameter("loaded", ESPT_CONSTANT, ESPVT_FLOAT4, 1, 0);
            added.set_value();
        });
        // Waits inside the callback, that is, in the middle of the commit. The answer is false if
        // the loader got no further before the limit.
        addedDuringBind = added.get_future().wait_for(kLoaderWait) == std::future_status::ready;
    };
    // Installed right around the draw, so that no other bind can start the loader.
    driver->getTextureManager().setCallbacks(&runBoundWork, nullptr);
    draw(CVertexStreams::create(0));
    driver->getTextureManager().setCallbacks(nullptr, nullptr);
    // The lambda refers to this test's local variables, so it is dropped before they go out of
    // scope.
    boundWork() = nullptr;
    // A thread that was never started is not joinable, so this tells "the callback did not run"
    // apart from "the loader was held up".
    ASSERT_TRUE(loader.joinable()) << "the commit bound the global texture";
    loader.join();
    EXPECT_TRUE(addedDuringBind);
    EXPECT_NE(globals.getParameterID("loaded"), CGlobalMaterialParameterManager::kNoParameter);
    EXPECT_TRUE(texture->getFlags() & ETF_BOUND);
}

// The commit copies global values into storage the driver keeps between draws; the copy's holds do
// not outlast the draw, and the next draws see the values as they are then.
TEST_F(GLSLCommitRecordingTest, GlobalCopiesHoldNothingAfterTheDraw) {
    gl.activeAttributes = {{"position", 1, GL_FLOAT_VEC4}};
    gl.activeUniforms = {{"tint", 1, GL_FLOAT_VEC4}, {"shadowMap", 1, GL_SAMPLER_2D}};
    const boost::intrusive_ptr<IShader> shader = program("shadowed");
    ASSERT_TRUE(shader);
    CGlobalMaterialParameterManager& globals = driver->getGlobalMaterialParameters();
    const uint16_t map = globals.addParameter("shadowMap", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1, 0).first;
    const uint16_t tint = globals.addParameter("tint", ESPT_CONSTANT, ESPVT_FLOAT4, 1, 0).first;
    // The order of the ids matches the order of the uniforms, "tint" first.
    useGlobalsMaterial(shader, {tint, map}); // the texture last: nothing copied after it
    const boost::intrusive_ptr<ITexture> texture = zeroTexture("shadow");
    ASSERT_TRUE(globals.setParameter(map, 0, texture.get()));
    // Counted after the global parameter has taken its hold, so any later increase comes from the
    // draw.
    const int32_t holdsBefore = texture->getReferenceCount();
    // Two rounds with different values: the second would upload 0.25 again if the kept copy were
    // reused without being refreshed.
    for (float value : {0.25f, 0.5f}) {
        ASSERT_TRUE(globals.setParameter(tint, 0, core::vector4df(value, value, value, 1.0f)));
        draw(CVertexStreams::create(0));
        EXPECT_TRUE(recorded(glCall("glUniform4fv", kFirst, 1, value, value, value, 1.0f))) << value;
        EXPECT_EQ(texture->getReferenceCount(), holdsBefore) << value;
    }
}

TEST_F(GLSLCommitRecordingTest, ATextureWhoseUploadFailedDrawsThePlaceholderWithoutRetrying) {
    ASSERT_NO_FATAL_FAILURE(useTexturedMaterial());
    // A size no placeholder has, so that its uploads can be told apart.
    constexpr GLsizei kWide = 64;
    constexpr GLsizei kHigh = 2;
    const boost::intrusive_ptr<ITexture> texture = driver->createTexture(
        "too big", testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, kWide, kHigh, false));
    ASSERT_TRUE(texture);
    texture->setData(new uint8_t[texture->getDataSize()](), true, false);
    ASSERT_TRUE(material->setParameter(0, 0, texture.get()));
    // Width and height stand next to each other among the arguments of glTexImage2D, so the text
    // ", 64, 2, " picks out this texture. The record is cleared by draw(), so the count covers the
    // latest draw alone.
    const auto uploadsOfTheTexture = [&] {
        const std::vector<std::string> uploads = gl.callsNamed("glTexImage2D");
        return std::count_if(uploads.begin(), uploads.end(), [&](const std::string& call) {
            return call.find(", " + std::to_string(kWide) + ", " + std::to_string(kHigh) + ", ") !=
                   std::string::npos;
        });
    };

    // The error clear before the upload, then the upload's own error.
    gl.errors = {GL_NO_ERROR, GL_OUT_OF_MEMORY};
    draw(CVertexStreams::create(0));
    // One attempt is made, and its failure is remembered in the texture's flags.
    EXPECT_EQ(uploadsOfTheTexture(), 1);
    EXPECT_NE(texture->getFlags() & ETF_BIND_FAILED, 0u);

    const boost::intrusive_ptr<ITexture> placeholder =
        driver->getTextureManager().getDefaultTexture(EDT_BIND_FAILED, ETT_2D);
    ASSERT_TRUE(placeholder);
    // No errors are scripted any more, so a second attempt would succeed and show up in the count.
    // The flag is what prevents it.
    for (int frame = 0; frame < 2; ++frame) {
        draw(CVertexStreams::create(0));
        EXPECT_EQ(uploadsOfTheTexture(), 0) << "frame " << frame;
        EXPECT_NE(texture->getFlags() & ETF_BIND_FAILED, 0u);
    }
    // The GL name is not part of the texture interface, hence the cast to the GL base class. A
    // name other than 0 means that a GL object was made for the placeholder.
    const auto* glPlaceholder = dynamic_cast<const CCommonGLDriverBase::CTextureBase*>(placeholder.get());
    ASSERT_TRUE(glPlaceholder);
    EXPECT_NE(glPlaceholder->getGLName(), 0u) << "the draws bound the placeholder";
    EXPECT_EQ(texture->getFlags() & ETF_BOUND, 0u);
}

// The driver skips binds of names it believes are current. A write from another context has to
// override that belief for the next draw, and just for that one.
TEST_F(GLSLCommitRecordingTest, BuffersWrittenByAnotherContextAreBoundAgainAtTheNextDraw) {
    gl.activeAttributes = {{"position", 1, GL_FLOAT_VEC4}};
    const boost::intrusive_ptr<IShader> shader = program("positions");
    ASSERT_TRUE(shader);
    material = CMaterial::allocate(
        testsupport::RendererBuilder().technique("Default").pass(shader).build(driver.get(), "positions"),
        "m", 0);
    // Twelve floats are three vertices of four components, 16 bytes each.
    float positions[12] = {};
    uint16_t indices[3] = {0, 1, 2};
    const boost::intrusive_ptr<IBuffer> vertices =
        driver->createBuffer(EBT_VERTEX, EBU_STATIC, sizeof(positions), positions, false);
    const boost::intrusive_ptr<IBuffer> elements =
        driver->createBuffer(EBT_INDEX, EBU_STATIC, sizeof(indices), indices, false);
    const boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::create(1u << EVA_POSITION);
    // The mask holds position alone, so the records are filled without checking their attribute.
    for (SVertexStream& record : *streams) {
        record.buffer = vertices;
        record.valueType = EVAVT_FLOAT;
        record.componentCount = 4;
        record.stride = 16;
    }
    CPrimitiveStream primitives;
    primitives.indexBuffer = elements;
    primitives.indexType = EIT_16BIT;
    primitives.indexCount = primitives.endVertex = 3;
    primitives.primitiveType = EPT_TRIANGLES;
    // An indexed variant of draw() that returns the buffer binds of the draw. As there, the
    // material is set before the record is cleared.
    const auto drawBinds = [&] {
        driver->setMaterial(material, nullptr);
        gl.calls.clear();
        driver->drawImpl(streams.get(), primitives, nullptr);
        return gl.callsNamed("glBindBuffer");
    };
    std::vector<std::string> firstBinds = drawBinds();
    EXPECT_EQ(firstBinds.size(), 2u) << "the first draw makes both GL objects";
    ASSERT_TRUE(vertices->hasGpuObject() && elements->hasGpuObject());
    EXPECT_TRUE(drawBinds().empty()) << "the cache holds both names";

    // A loader with its own context writes both buffers; the frame's context sees the new bytes only
    // after binding them again, although its cache still holds the names.
    const float moved[4] = {1, 2, 3, 1};
    const uint16_t reversed[3] = {2, 1, 0};
    std::thread loader([&] {
        // Set from inside the loader, whose id it needs. The driver double then takes this thread
        // for one with a context of its own, so the writes can go straight to GL.
        driver->sharedContextThread = std::this_thread::get_id();
        // Sixteen bytes replace the first vertex; the index write below covers its whole buffer.
        vertices->subData(0, sizeof(moved), moved, kSubDataImmediate, 0);
        elements->subData(0, sizeof(reversed), reversed, kSubDataImmediate, 0);
    });
    // Joining first means that the loader's write to sharedContextThread is complete before the
    // field is changed again.
    loader.join();
    // A default-constructed id matches no running thread, which ends the special treatment.
    driver->sharedContextThread = std::thread::id();
    std::vector<std::string> rebinds = drawBinds();
    // Sorted because the claim is that the same two buffers are bound again, not that they are
    // bound in the same order.
    std::sort(firstBinds.begin(), firstBinds.end());
    std::sort(rebinds.begin(), rebinds.end());
    EXPECT_EQ(rebinds, firstBinds);
    EXPECT_TRUE(drawBinds().empty()) << "the request is used up";
}

// One irradiance uniform of each width: cAr to cBb take four floats, cC to the specular intensity three.
// The linear terms of an ambient sample come out as negated zeros.
class GLSLIrradianceCommitTest : public GLSLCommitRecordingTest {
protected:
    // The uniforms' order fixes the locations that the tests check: red, green and blue
    // coefficients at kFirst to kFirst + 2, the specular direction at + 3 and its intensity at +
    // 4.
    void drawIrradiance() {
        gl.activeAttributes = {{"position", 1, GL_FLOAT_VEC4}};
        gl.activeUniforms = {{"ird_car", 1, GL_FLOAT_VEC4},
                             {"ird_cag", 1, GL_FLOAT_VEC4},
                             {"ird_cab", 1, GL_FLOAT_VEC4},
                             {"ird_specdir", 1, GL_FLOAT_VEC3},
                             {"ird_specintensity", 1, GL_FLOAT_VEC3}};
        const boost::intrusive_ptr<IShader> shader = program("irradiance");
        ASSERT_TRUE(shader);
        // All five names are known to the driver, so the material needs neither parameters nor
        // bindings.
        ASSERT_EQ(shader->getAutomaticParameterCount(0), 5);
        material = CMaterial::allocate(testsupport::RendererBuilder().technique("Default").pass(shader).build(
                                           driver.get(), "irradiance"),
                                       "m", 0);
        draw(CVertexStreams::create(0));
    }
};

constexpr float kConstantWeight = 0.2820948f; // 1 / (2 sqrt(pi))

// Magenta is (1, 0, 1). An ambient channel is uploaded as its value times kConstantWeight in the
// fourth component, so red and blue get 0.2820948 and green gets 0.
TEST_F(GLSLIrradianceCommitTest, AnEmptyManagerUploadsMagentaAmbient) {
    drawIrradiance();
    EXPECT_TRUE(recorded(glCall("glUniform4fv", kFirst, 1, -0.0f, -0.0f, 0.0f, kConstantWeight)));
    EXPECT_TRUE(recorded(glCall("glUniform4fv", kFirst + 1, 1, -0.0f, -0.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(recorded(glCall("glUniform4fv", kFirst + 2, 1, -0.0f, -0.0f, 0.0f, kConstantWeight)));
}

TEST_F(GLSLIrradianceCommitTest, AVolumeAroundTheDrawnPointGivesItsSample) {
    // One sample filling a unit box round the origin, where a draw outside a scene samples.
    auto* volume = new irradiance::CIrradianceVolume;
    volume->minimum = core::vector3df(-0.5f, -0.5f, -0.5f);
    volume->maximum = core::vector3df(0.5f, 0.5f, 0.5f);
    // The grid has one cell in each direction, so a layer holds 1 x 1 x 1 = 1 sample, and the
    // arrays below are sized to match.
    volume->sizeX = volume->sizeY = volume->sizeZ = 1;
    volume->layerCount = 1;
    volume->layers = new irradiance::SIrradianceSample*[1];
    volume->layers[0] = new irradiance::SIrradianceSample[1];
    irradiance::SIrradianceSample& sample = volume->layers[0][0];
    // This assigns the whole sample, so it has to come before the specular values; done afterwards
    // it would overwrite them.
    sample = irradiance::SIrradianceSample::makeAmbient(core::vector3df(2.0f, 4.0f, 0.0f));
    const float direction[3] = {0.0f, 1.0f, 0.0f};
    const float intensity[3] = {0.25f, 0.5f, 0.75f};
    std::copy(direction, direction + 3, sample.specularDirection);
    std::copy(intensity, intensity + 3, sample.specularIntensity);
    driver->getIrradianceManager()->getVolumes().push_back(volume);

    drawIrradiance();
    // The channels 2, 4 and 0 each arrive multiplied by kConstantWeight, so red is about 0.564,
    // green about 1.128 and blue 0.
    EXPECT_TRUE(recorded(glCall("glUniform4fv", kFirst, 1, -0.0f, -0.0f, 0.0f, 2 * kConstantWeight)));
    EXPECT_TRUE(recorded(glCall("glUniform4fv", kFirst + 1, 1, -0.0f, -0.0f, 0.0f, 4 * kConstantWeight)));
    EXPECT_TRUE(recorded(glCall("glUniform4fv", kFirst + 2, 1, -0.0f, -0.0f, 0.0f, 0.0f)));
    // The specular direction and intensity are uploaded as stored, without the weight.
    EXPECT_TRUE(recorded(glCall("glUniform3fv", kFirst + 3, 1, 0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(recorded(glCall("glUniform3fv", kFirst + 4, 1, 0.25f, 0.5f, 0.75f)));
}

// A device whose scene holds the camera the irradiance is taken for.
class SceneDevice : public CDeviceStub {
public:
    SceneDevice() : CDeviceStub(SDeviceCreationParameters()) {}
    void openScene(const boost::intrusive_ptr<video::IVideoDriver>& driver) {
        sceneManager_ = new scene::CSceneManager(driver, nullptr, nullptr);
    }
    void closeScene() { sceneManager_.reset(); }

    // These overrides do nothing, as there is no window and no event loop behind the device; the
    // resize check simply reports true.
    void yield() override {}
    void sleep(uint32_t, bool) override {}
    void closeDevice() override {}
    bool checkWindowResize() override { return true; }
};

// With a scene camera the coefficients are those at the centre of the camera's bounding box, far from
// the origin where a draw without camera samples.
TEST_F(GLSLIrradianceCommitTest, TheSceneCamerasBoxCentreGivesTheSample) {
    const boost::intrusive_ptr<SceneDevice> device(new SceneDevice());
    // Replaces the driver from SetUp, which was made without a device and so has no scene to ask
    // for a camera. drawIrradiance works through the same member and uses the new one.
    driver = new testsupport::OpenGLES2DriverDouble(gl.functions(), kScreen, device.get());
    ASSERT_TRUE(driver->genericDriverInit(kScreen));
    device->openScene(driver);
    const boost::intrusive_ptr<scene::CCameraSceneNode> camera(
        new scene::CCameraSceneNode(0, core::vector3df(100, 0, 0), core::vector3df(100, 0, 50), false));
    device->getSceneManager()->getRootSceneNode()->addChild(camera);
    device->getSceneManager()->setActiveCamera(camera);
    // The view is brought up to date before the bounding box is read, because the volume below is
    // placed by that box.
    camera->updateView();
    const core::vector3df centre = camera->getBoundingBox().getCenter();
    // The volume reaches half a unit from this centre. If the centre were near the origin, a draw
    // that ignored the camera would land in the volume too and the test would pass for the wrong
    // reason.
    ASSERT_GT(centre.getDistanceFrom(core::vector3df(0, 0, 0)), 50.0f);

    auto* volume = new irradiance::CIrradianceVolume;
    // The box is centred on the camera's box centre, so the origin lies outside it.
    volume->minimum = centre - core::vector3df(0.5f, 0.5f, 0.5f);
    volume->maximum = centre + core::vector3df(0.5f, 0.5f, 0.5f);
    volume->sizeX = volume->sizeY = volume->sizeZ = 1;
    volume->layerCount = 1;
    volume->layers = new irradiance::SIrradianceSample*[1];
    volume->layers[0] = new irradiance::SIrradianceSample[1];
    volume->layers[0][0] = irradiance::SIrradianceSample::makeAmbient(core::vector3df(2.0f, 4.0f, 0.0f));
    driver->getIrradianceManager()->getVolumes().push_back(volume);

    drawIrradiance();
    EXPECT_TRUE(recorded(glCall("glUniform4fv", kFirst, 1, -0.0f, -0.0f, 0.0f, 2 * kConstantWeight)));
    EXPECT_TRUE(recorded(glCall("glUniform4fv", kFirst + 1, 1, -0.0f, -0.0f, 0.0f, 4 * kConstantWeight)));
    // Everything that refers to the device is let go here, in order: the material, the driver's
    // current material, the camera, the scene, then the driver. The driver was given the device as
    // a plain pointer, and the device is local to this body, so leaving the driver to TearDown
    // would have it outlive its device.
    material.reset();
    driver->setMaterial(nullptr, nullptr);
    device->getSceneManager()->setActiveCamera(nullptr);
    device->closeScene();
    driver.reset();
}

// The device's game time: milliseconds to an integer uniform, seconds to a float one.
TEST_F(GLSLCommitRecordingTest, TheDevicesTimeReachesTheTimeUniform) {
    const boost::intrusive_ptr<SceneDevice> device(new SceneDevice());
    // The time comes from the device, so the fixture's driver without one is replaced.
    driver = new testsupport::OpenGLES2DriverDouble(gl.functions(), kScreen, device.get());
    ASSERT_TRUE(driver->genericDriverInit(kScreen));
    ASSERT_TRUE(device->getTimer());
    // Read first so that the timer can be put back to it at the end.
    const uint32_t before = device->getTimer()->getTime();
    device->getTimer()->setTime(2500);
    // 2500 milliseconds are 2500 / 1000 = 2.5 seconds in the float uniform. The integer uniform
    // takes the milliseconds unchanged and goes through the array form of the call, with a count
    // of 1.
    const struct {
        GLenum glType;
        std::string expected;
    } cases[] = {{GL_FLOAT, glCall("glUniform1f", kFirst + 1, 2.5f)},
                 {GL_INT, glCall("glUniform1iv", kFirst + 1, 1, 2500)}};
    int built = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glType);
        gl.activeAttributes = {{"position", 1, GL_FLOAT_VEC4}};
        gl.activeUniforms = {{"tint", 1, GL_FLOAT_VEC4}, {"time", 1, c.glType}};
        const boost::intrusive_ptr<IShader> shader = program(("timed " + std::to_string(built++)).c_str());
        ASSERT_TRUE(shader);
        material = CMaterial::allocate(
            testsupport::RendererBuilder().technique("Default").pass(shader).build(driver.get(), "timed"),
            "m", 0);
        draw(CVertexStreams::create(0));
        EXPECT_TRUE(recorded(c.expected)) << testing::PrintToString(gl.calls);
    }
    device->getTimer()->setTime(before);
    // The same release order as with the scene camera: the local device ends with this body,
    // before TearDown, so the material and the driver are dropped first.
    material.reset();
    driver->setMaterial(nullptr, nullptr);
    driver.reset();
}

// Each program attribute reads its stream from the client data, or a neutral constant when the
// streams lack it; the arrays enabled follow the streams from draw to draw.
TEST_F(GLSLCommitRecordingTest, VertexAttributesPointAtTheirStreamsOrTakeNeutralValues) {
    // The order gives the attribute locations used below: position 0, normal 1, color 2 and
    // texcoord0 3.
    gl.activeAttributes = {{"position", 1, GL_FLOAT_VEC4},
                           {"normal", 1, GL_FLOAT_VEC3},
                           {"color", 1, GL_FLOAT_VEC4},
                           {"texcoord0", 1, GL_FLOAT_VEC2}};
    gl.activeUniforms = {{"tint", 1, GL_FLOAT_VEC4}};
    const boost::intrusive_ptr<IShader> shader = program("attributes");
    ASSERT_TRUE(shader);
    material = CMaterial::allocate(
        testsupport::RendererBuilder().technique("Default").pass(shader).build(driver.get(), "attributes"),
        "m", 0);
    // A vertex is three position floats and two texture coordinates: 12 + 8 = 20 bytes. Three
    // vertices make 60 bytes, or 15 floats.
    constexpr uint16_t kStride = 20;
    float vertices[3 * kStride / sizeof(float)] = {};
    const boost::intrusive_ptr<IBuffer> buffer =
        driver->createBuffer(EBT_VERTEX, EBU_NONE, sizeof(vertices), vertices, false);
    // Builds interleaved streams over the one buffer. Whatever is not position is laid out as two
    // floats at offset 12, so the mask should name no attributes besides position and texture
    // coordinates.
    const auto streamsOf = [&](uint32_t mask) {
        boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::create(mask);
        for (SVertexStream& record : *streams) {
            record.valueType = EVAVT_FLOAT;
            record.stride = kStride;
            record.buffer = buffer;
            record.componentCount = record.attribute == EVA_POSITION ? 3 : 2;
            record.offset = record.attribute == EVA_POSITION ? 0 : 12;
        }
        return streams;
    };
    // The buffer is made with EBU_NONE, and the pointers given to GL are expected to be addresses
    // within the vertices array rather than offsets into a buffer object.
    const auto* base = reinterpret_cast<const uint8_t*>(vertices);
    draw(streamsOf(1u << EVA_POSITION | 1u << EVA_TEXCOORD0));
    EXPECT_EQ(gl.callsNamed("glVertexAttribPointer"),
              (std::vector<std::string>{
                  glCall("glVertexAttribPointer", 0, 3, GL_FLOAT, GL_FALSE, kStride, base),
                  glCall("glVertexAttribPointer", 3, 2, GL_FLOAT, GL_FALSE, kStride, base + 12)}));
    // The two attributes without a stream get constants: the normal points along z, and the colour
    // is opaque white, which leaves a product with it unchanged.
    EXPECT_EQ(gl.callsNamed("glVertexAttrib4f"),
              (std::vector<std::string>{glCall("glVertexAttrib4f", 1, 0.0f, 0.0f, 1.0f, 1.0f),
                                        glCall("glVertexAttrib4f", 2, 1.0f, 1.0f, 1.0f, 1.0f)}));
    EXPECT_EQ(gl.callsNamed("glEnableVertexAttribArray"),
              (std::vector<std::string>{glCall("glEnableVertexAttribArray", 0),
                                        glCall("glEnableVertexAttribArray", 3)}));
    EXPECT_TRUE(gl.callsNamed("glDisableVertexAttribArray").empty());
    // Without texture coordinates their array goes off; position stays on without a second call.
    draw(streamsOf(1u << EVA_POSITION));
    EXPECT_EQ(gl.callsNamed("glDisableVertexAttribArray"),
              (std::vector<std::string>{glCall("glDisableVertexAttribArray", 3)}));
    EXPECT_TRUE(gl.callsNamed("glEnableVertexAttribArray").empty());
    // The last constant set is the one for the attribute that has just lost its stream; the ones
    // for normal and color, if repeated, come before it.
    EXPECT_EQ(gl.callsNamed("glVertexAttrib4f").back(),
              glCall("glVertexAttrib4f", 3, 0.0f, 0.0f, 0.0f, 1.0f));
}

} // namespace
