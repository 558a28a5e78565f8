// The OpenGL ES 2.0 driver on the headless Mesa context: start-up, clears, screenshots and the
// draws whose index addressing differs between client memory and GL buffers, read back.
#include "EngineEnvironment.h"
#include "support/CapturingLogger.h"
#include "support/GLDriverDoubles.h"
#include "support/GLTestProgram.h"
#include "support/MaterialFixtures.h"
#include "support/MesaScreen.h"

#include "lumora/video/material/Material.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;

constexpr int32_t kGLDriverMesaWidth = 64;
constexpr int32_t kGLDriverMesaHeight = 32;
const SColor kGLDriverMesaClearColour(10, 200, 30, 255);
constexpr uint8_t kDrawn[3] = {255, 128, 0};

using Pixel = testsupport::MesaScreen::Pixel;

class GLDriverMesaTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The screen: colour with depth and stencil, as the shell's view makes it.
        screen_.reset(new testsupport::MesaScreen(kGLDriverMesaWidth, kGLDriverMesaHeight));
        ASSERT_TRUE(screen_->ready());
        ASSERT_TRUE(detail::loadProgrammableGLFunctions(functions_));
    }
    void TearDown() override {
        material_.reset();
        indexBuffer_.reset();
        driver.reset();
        if (screen_ && screen_->ready()) glDeleteProgram(program_);
        screen_.reset();
        EngineTest::TearDown();
    }

    void start() {
        driver =
            new testsupport::OpenGLES2DriverDouble(functions_, {kGLDriverMesaWidth, kGLDriverMesaHeight});
        ASSERT_TRUE(driver->genericDriverInit({kGLDriverMesaWidth, kGLDriverMesaHeight}));
        driver->setClearColor(kGLDriverMesaClearColour);
    }

    // A one-pass material of the state with a constant-colour program current; positions come from
    // the client array.
    void prepareDraw(uint32_t polygonMode, const std::vector<float>& positions) {
        if (!program_)
            program_ = testsupport::linkPositionProgram(testsupport::kFlatVertexShader,
                                                        testsupport::kFlatFragmentShader);
        glUseProgram(program_);
        positions_ = positions;
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions_.data());
        glEnableVertexAttribArray(0);
        detail::renderpass::SRenderState state;
        state.set(detail::renderpass::PolygonMode, polygonMode);
        const boost::intrusive_ptr<CMaterialRenderer> renderer = testsupport::RendererBuilder()
                                                                     .technique("Default")
                                                                     .pass(nullptr, state)
                                                                     .build(driver.get(), "flat");
        material_ = CMaterial::allocate(renderer, "flat", 0);
        driver->setMaterial(material_, nullptr);
    }

    std::vector<Pixel> screenshot() {
        // Through the driver interface, as the Flash player's bitmap data reads it back.
        IVideoDriver& any = *driver;
        const boost::intrusive_ptr<CImage> image = any.createScreenShot();
        EXPECT_TRUE(image);
        return image ? testsupport::imagePixels(*image) : std::vector<Pixel>();
    }

    size_t count(const std::vector<Pixel>& pixels, Pixel colour) const {
        return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), colour));
    }

    std::vector<Pixel> drawIndexed(const std::vector<uint16_t>& indices, uint32_t usage, uint16_t type) {
        CPrimitiveStream stream;
        // A leading index the stream skips: the offset must reach GL as an offset.
        indexData_ = indices;
        indexData_.insert(indexData_.begin(), 0);
        // Kept after the draw, so that GL keeps it bound.
        indexBuffer_ =
            driver->createBuffer(EBT_INDEX, usage, uint32_t(indexData_.size() * 2), indexData_.data(), false);
        stream.indexBuffer = indexBuffer_;
        stream.indexOffset = 2;
        stream.indexCount = uint32_t(indices.size());
        stream.indexType = EIT_16BIT;
        stream.primitiveType = type;
        driver->clearBuffers(ECB_COLOR | ECB_DEPTH);
        driver->drawImpl(nullptr, stream, nullptr);
        return screenshot();
    }

    std::vector<Pixel> drawUnindexed(uint32_t count, uint16_t type) {
        CPrimitiveStream stream;
        stream.indexCount = stream.endVertex = count;
        stream.primitiveType = type;
        driver->clearBuffers(ECB_COLOR | ECB_DEPTH);
        driver->drawImpl(nullptr, stream, nullptr);
        return screenshot();
    }

    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;

private:
    std::unique_ptr<testsupport::MesaScreen> screen_;
    GLuint program_ = 0;
    detail::CProgrammableGLFunctionPointerSet functions_;
    boost::intrusive_ptr<CMaterial> material_;
    std::vector<float> positions_;
    std::vector<uint16_t> indexData_;
    boost::intrusive_ptr<IBuffer> indexBuffer_;
};

// Two quads side by side, each as its corners in quad order.
const std::vector<float> kTwoQuads = {-1, -1, 0, -1, 0, 1, -1, 1, 0, -1, 1, -1, 1, 1, 0, 1};
// A strip of three quads over the whole viewport: column pairs bottom, top.
const std::vector<float> kQuadStrip = {-1, -1, -1, 1, -0.3f, -1, -0.3f, 1, 0.4f, -1, 0.4f, 1, 1, -1, 1, 1};

TEST_F(GLDriverMesaTest, StartUpReportsTheContext) {
    testsupport::CapturingLogger log;
    start();
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_TRUE(log.contains("Driver informations:"));
    EXPECT_TRUE(log.contains("    Driver : " + version));
    EXPECT_TRUE(log.contains("    OpenGL|ES driver version is 1.1 or better."));
    std::istringstream names(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    for (std::string name; names >> name;)
        EXPECT_TRUE(log.contains("\t" + name)) << name;
    for (uint32_t bit : {7, 12, 25, 33, 37, 38, 40, 41})
        EXPECT_TRUE(driver->queryCapability(bit)) << bit;
    for (uint32_t bit : {14, 36, 39})
        EXPECT_FALSE(driver->queryCapability(bit)) << bit;
    EXPECT_EQ(driver->getTextureUnitCount(), 8u);
    EXPECT_EQ(driver->getMaxColorAttachments(), 4);
    EXPECT_EQ(driver->getStencilBits(), 8);
}

TEST_F(GLDriverMesaTest, AClearIsTheScreenshotsColour) {
    start();
    driver->clearBuffers(ECB_COLOR);
    const std::vector<Pixel> pixels = screenshot();
    EXPECT_EQ(count(pixels, {10, 200, 30}), size_t(kGLDriverMesaWidth * kGLDriverMesaHeight));
}

TEST_F(GLDriverMesaTest, TheScreenshotsFirstRowIsTheTop) {
    start();
    driver->clearBuffers(ECB_COLOR);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, kGLDriverMesaHeight / 2, kGLDriverMesaWidth, kGLDriverMesaHeight / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    driver->restoreRenderState();
    const std::vector<Pixel> pixels = screenshot();
    ASSERT_EQ(pixels.size(), size_t(kGLDriverMesaWidth * kGLDriverMesaHeight));
    EXPECT_TRUE((pixels.front() == Pixel{255, 0, 0}));
    EXPECT_TRUE((pixels.back() == Pixel{10, 200, 30}));
}

TEST_F(GLDriverMesaTest, AQuadStripOverTheViewportLeavesNoGap) {
    start();
    prepareDraw(EPM_FILL, kQuadStrip);
    const std::vector<Pixel> pixels = drawUnindexed(8, EPT_QUAD_STRIP);
    EXPECT_EQ(count(pixels, {10, 200, 30}), 0u);
    EXPECT_EQ(count(pixels, {kDrawn[0], kDrawn[1], kDrawn[2]}),
              size_t(kGLDriverMesaWidth * kGLDriverMesaHeight));
}

TEST_F(GLDriverMesaTest, GpuIndicesDrawAsClientIndices) {
    const std::vector<uint16_t> quads = {0, 1, 2, 3, 4, 5, 6, 7};
    struct Case {
        const char* name;
        uint32_t polygonMode;
    };
    start();
    for (const Case& c : {Case{"fill", EPM_FILL}, Case{"wireframe", EPM_LINE}}) {
        SCOPED_TRACE(c.name);
        prepareDraw(c.polygonMode, kTwoQuads);
        const std::vector<Pixel> client = drawIndexed(quads, EBU_NONE, EPT_QUADS);
        EXPECT_GT(count(client, {kDrawn[0], kDrawn[1], kDrawn[2]}), 0u);
        EXPECT_TRUE(drawIndexed(quads, EBU_STATIC, EPT_QUADS) == client);
    }
}

TEST_F(GLDriverMesaTest, UnindexedQuadsAfterAGpuIndexedDrawAreUnchanged) {
    start();
    prepareDraw(EPM_FILL, kTwoQuads);
    const std::vector<Pixel> alone = drawUnindexed(8, EPT_QUADS);
    EXPECT_EQ(count(alone, {kDrawn[0], kDrawn[1], kDrawn[2]}),
              size_t(kGLDriverMesaWidth * kGLDriverMesaHeight));
    drawIndexed({0, 1, 2, 3}, EBU_STATIC, EPT_QUADS);
    EXPECT_TRUE(drawUnindexed(8, EPT_QUADS) == alone);
}

// Quads whose first covers the left half of the viewport and whose last the right half; those between
// have no area.
std::vector<float> halvesAsQuads(uint32_t vertices) {
    const uint32_t quads = vertices / 4;
    std::vector<float> positions;
    for (uint32_t k = 0; k < quads; ++k) {
        const float left = k == 0 ? -1.0f : 0.0f;
        const float right = k == quads - 1 ? 1.0f : 0.0f;
        for (float value : {left, -1.0f, right, -1.0f, right, 1.0f, left, 1.0f})
            positions.push_back(value);
    }
    return positions;
}

// The same as a strip: column pairs (bottom, top) at the left edge, then the middle, then the right edge.
std::vector<float> halvesAsQuadStrip(uint32_t vertices) {
    const uint32_t columns = vertices / 2;
    std::vector<float> positions;
    for (uint32_t c = 0; c < columns; ++c) {
        const float x = c == 0 ? -1.0f : c == columns - 1 ? 1.0f : 0.0f;
        for (float value : {x, -1.0f, x, 1.0f})
            positions.push_back(value);
    }
    return positions;
}

TEST_F(GLDriverMesaTest, UnindexedQuadsPastTheSixteenBitVertexNumbersDrawThemAll) {
    constexpr uint32_t kVertices = 70000;
    start();
    for (uint16_t type : {uint16_t(EPT_QUADS), uint16_t(EPT_QUAD_STRIP)}) {
        SCOPED_TRACE(type == EPT_QUADS ? "quads" : "quad strip");
        prepareDraw(EPM_FILL, type == EPT_QUADS ? halvesAsQuads(kVertices) : halvesAsQuadStrip(kVertices));
        const std::vector<Pixel> pixels = drawUnindexed(kVertices, type);
        EXPECT_EQ(count(pixels, {kDrawn[0], kDrawn[1], kDrawn[2]}),
                  size_t(kGLDriverMesaWidth * kGLDriverMesaHeight));
    }
}

TEST_F(GLDriverMesaTest, AnySamplesQueriesSeeADrawAndNotAnEmptyFrame) {
    start();
    prepareDraw(EPM_FILL, kQuadStrip);
    for (E_QUERY_TYPE type : {EQT_ANY_SAMPLES_PASSED, EQT_ANY_SAMPLES_PASSED_CONSERVATIVE}) {
        SCOPED_TRACE(int(type));
        const boost::intrusive_ptr<IQuery> drawn = driver->createQuery(type);
        ASSERT_TRUE(drawn);
        ASSERT_TRUE(driver->beginQuery(drawn.get()));
        drawUnindexed(8, EPT_QUAD_STRIP);
        ASSERT_TRUE(driver->endQuery(drawn.get()));
        const boost::intrusive_ptr<IQuery> empty = driver->createQuery(type);
        ASSERT_TRUE(driver->beginQuery(empty.get()));
        driver->clearBuffers(ECB_COLOR | ECB_DEPTH);
        ASSERT_TRUE(driver->endQuery(empty.get()));
        glFinish();
        EXPECT_TRUE(drawn->isResultAvailable());
        EXPECT_EQ(drawn->getResult(), 1u);
        EXPECT_TRUE(empty->isResultAvailable());
        EXPECT_EQ(empty->getResult(), 0u);
    }
    EXPECT_FALSE(driver->testGLError());
}

} // namespace
