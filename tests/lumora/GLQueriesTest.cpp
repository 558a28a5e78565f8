// Queries of the drivers: GL query objects on OpenGL ES 2.0, none on OpenGL ES 1.1 and the null
// driver, and the begin/end bookkeeping of the driver interface.
#include "EngineEnvironment.h"
#include "support/GLDriverDoubles.h"
#include "support/RecordingFixedGLFunctions.h"

#include "lumora/video/NullDriver.h"

#include <GLES/gl.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::glCall;
using Calls = std::vector<std::string>;

const core::dimension2d<int32_t> kGLQueriesScreen(64, 32);
// The target expected for EQT_SAMPLES_PASSED, kept here as a number while the two boolean targets
// take their names from gl2ext.h.
constexpr uint32_t kSamplesPassed = 0x8914;

// No driver exists after SetUp: a test picks one by calling startProgrammable or startFixed, and
// may call a second one later in the same body, which replaces the first.
class GLQueriesTest : public lumoratest::EngineTest {
protected:
    // The driver goes before the engine environment it was made in is torn down.
    void TearDown() override {
        driver.reset();
        EngineTest::TearDown();
    }

    // The version, extension list and limits are scripted before the driver is made and
    // initialised, so that its questions to GL already have answers. The closing clear drops the
    // start-up calls from the record.
    void startProgrammable(const char* extensions) {
        gl.strings[GL_VERSION] = "OpenGL ES 2.0 build (52)";
        gl.strings[GL_SHADING_LANGUAGE_VERSION] = "OpenGL ES GLSL ES 1.00";
        gl.strings[GL_EXTENSIONS] = extensions;
        gl.integers[GL_MAX_TEXTURE_IMAGE_UNITS] = {8};
        gl.integers[GL_MAX_VERTEX_ATTRIBS] = {8};
        driver = new testsupport::OpenGLES2DriverDouble(gl.functions(), kGLQueriesScreen);
        ASSERT_TRUE(
            static_cast<testsupport::OpenGLES2DriverDouble&>(*driver).genericDriverInit(kGLQueriesScreen));
        gl.calls.clear();
    }

    // The fixed-function counterpart of startProgrammable, with the limits of that pipeline:
    // texture units, lights and clip planes.
    void startFixed(const char* extensions) {
        gl.strings[GL_VERSION] = "OpenGL ES-CM 1.1";
        gl.strings[GL_EXTENSIONS] = extensions;
        gl.integers[GL_MAX_TEXTURE_UNITS] = {2};
        gl.integers[GL_MAX_LIGHTS] = {8};
        gl.integers[GL_MAX_CLIP_PLANES] = {6};
        driver = new testsupport::FixedGLDriverDouble(gl.fixedFunctions(), kGLQueriesScreen);
        ASSERT_TRUE(
            static_cast<testsupport::FixedGLDriverDouble&>(*driver).genericDriverInit(kGLQueriesScreen));
        gl.calls.clear();
    }

    // "Quer" is the part that glGenQueriesEXT and glBeginQueryEXT share, so one search finds both
    // the plural and the singular entry points, in the order they were called.
    Calls queryCalls() const {
        Calls found;
        for (const std::string& call : gl.calls)
            if (call.find("Quer") != std::string::npos) found.push_back(call);
        return found;
    }

    // Declared before the driver and therefore destroyed after it, so the entry points outlive the
    // driver that calls them.
    testsupport::RecordingFixedGL gl;
    boost::intrusive_ptr<IVideoDriver> driver;
};

TEST_F(GLQueriesTest, ProgrammableQueriesDriveAGLQueryObjectOfTheirKindsTarget) {
    struct SCase {
        E_QUERY_TYPE type;
        uint32_t target;
    };
    const SCase cases[] = {{EQT_SAMPLES_PASSED, kSamplesPassed},
                           {EQT_ANY_SAMPLES_PASSED, GL_ANY_SAMPLES_PASSED_EXT},
                           {EQT_ANY_SAMPLES_PASSED_CONSERVATIVE, GL_ANY_SAMPLES_PASSED_CONSERVATIVE_EXT}};
    startProgrammable("GL_EXT_occlusion_query_boolean ");
    // The scripted answers to glGetQueryObjectuivEXT: the result is ready, and it is 37.
    gl.integers[GL_QUERY_RESULT_AVAILABLE_EXT] = {1};
    gl.integers[GL_QUERY_RESULT_EXT] = {37};
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.type));
        gl.calls.clear();
        boost::intrusive_ptr<IQuery> query = driver->createQuery(c.type);
        ASSERT_TRUE(query);
        // nextName is the name the recorder hands out next, so the query just created holds the
        // one before it. This relies on createQuery generating a single name.
        const uint32_t name = gl.nextName - 1;
        EXPECT_EQ(query->getType(), c.type);
        EXPECT_FALSE(query->isActive());
        EXPECT_FALSE(driver->endQuery(query.get())); // not begun: nothing to end
        EXPECT_TRUE(driver->beginQuery(query.get()));
        EXPECT_TRUE(query->isActive());
        EXPECT_FALSE(driver->beginQuery(query.get())); // already counting
        EXPECT_TRUE(driver->endQuery(query.get()));
        EXPECT_FALSE(query->isActive());
        EXPECT_TRUE(query->isResultAvailable());
        EXPECT_EQ(query->getResult(), 37u);
        // Dropping the last hold here puts glDeleteQueriesEXT into the record before the
        // comparison.
        query.reset();
        // The list is exact: begin and end were each called twice, yet each appears once, so the
        // refused calls reached no GL entry point.
        EXPECT_EQ(queryCalls(),
                  (Calls{glCall("glGenQueriesEXT", 1), glCall("glBeginQueryEXT", c.target, name),
                         glCall("glEndQueryEXT", c.target),
                         glCall("glGetQueryObjectuivEXT", name, GL_QUERY_RESULT_AVAILABLE_EXT),
                         glCall("glGetQueryObjectuivEXT", name, GL_QUERY_RESULT_EXT),
                         glCall("glDeleteQueriesEXT", 1, name)}));
    }
    // The enumerator that closes the range is not a kind of query, and null queries are refused
    // rather than dereferenced.
    EXPECT_FALSE(driver->createQuery(EQT_COUNT));
    EXPECT_FALSE(driver->beginQuery(nullptr));
    EXPECT_FALSE(driver->endQuery(nullptr));
}

TEST_F(GLQueriesTest, QueriesWithoutGLQueryObjectsCountNothing) {
    // GL is scripted to answer "ready" and 37, so the expected false and 0 show that the query
    // answers without asking it. Begin and end still succeed and switch the active state.
    const auto checkSilent = [this] {
        gl.integers[GL_QUERY_RESULT_AVAILABLE_EXT] = {1};
        gl.integers[GL_QUERY_RESULT_EXT] = {37};
        boost::intrusive_ptr<IQuery> query = driver->createQuery(EQT_ANY_SAMPLES_PASSED);
        ASSERT_TRUE(query);
        EXPECT_TRUE(driver->beginQuery(query.get()));
        EXPECT_TRUE(query->isActive());
        EXPECT_TRUE(driver->endQuery(query.get()));
        EXPECT_FALSE(query->isResultAvailable());
        EXPECT_EQ(query->getResult(), 0u);
        query.reset();
        EXPECT_EQ(queryCalls(), Calls{});
    };
    {
        SCOPED_TRACE("OpenGL ES 1.1, even with the extension");
        startFixed("GL_OES_framebuffer_object GL_EXT_occlusion_query_boolean ");
        checkSilent();
    }
    {
        SCOPED_TRACE("OpenGL ES 2.0 without occlusion queries");
        startProgrammable("GL_OES_rgb8_rgba8 ");
        checkSilent();
    }
}

// Unlike the drivers above, which hand out a query that counts nothing, this one returns null, so
// callers have to check the pointer.
TEST(NullDriverQueries, TheNullDriverMakesNoQueries) {
    const boost::intrusive_ptr<IVideoDriver> driver(new CNullDriver(nullptr, kGLQueriesScreen));
    EXPECT_FALSE(driver->createQuery(EQT_SAMPLES_PASSED));
}

} // namespace
