/*
 * Exercises the manager that maps parameter names to ids and keeps their values in one packed
 * block. The first tests cover adding, refusing, typed access, texture references, use counts and
 * the attribute dump, all on one thread. The last two add parameters on a second thread while
 * another reads, which makes the block grow under the reader. The very last one also replaces the
 * engine's allocation functions for a while, and has to put them back before its local state goes
 * away.
 */
#include "lumora/video/material/GlobalMaterialParameterManager.h"

#include "EngineEnvironment.h"
#include "lumora/core/EngineAllocation.h"
#include "lumora/io/CAttributes.h"
#include "support/CapturingLogger.h"
#include "support/EngineDoubles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace lumora;
using namespace lumora::video;
using Entry = testsupport::CapturingLogger::Entry;

// GoogleTest makes a new fixture for each test, so each one starts with an empty manager and the
// first parameter gets id 0.
class GlobalMaterialParametersTest : public lumoratest::EngineTest {
protected:
    CGlobalMaterialParameterManager globals{nullptr};
};

TEST_F(GlobalMaterialParametersTest, ValuesArePackedOneAfterTheOther) {
    // The pair is the id and whether the call added a new parameter.
    const auto density = globals.addParameter("density", ESPT_FOG_DENSITY, ESPVT_FLOAT, 1, 255);
    const auto tints = globals.addParameter("tints", ESPT_CONSTANT, ESPVT_COLORF, 4, 255);
    EXPECT_EQ(density, std::make_pair(uint16_t(0), true));
    EXPECT_EQ(tints, std::make_pair(uint16_t(1), true));
    SShaderParameterDef def;
    ASSERT_TRUE(globals.getParameterDef(tints.first, def));
    EXPECT_EQ(def.Index, 4u); // right after the float, unaligned
    // Four colours of 16 bytes each.
    EXPECT_EQ(def.ArraySize * getValueTypeSize(def.ValueType), 64u);
    EXPECT_EQ(def.SubID, 255);
    EXPECT_EQ(def.Extra, 0xFFFF);

    // A colorf at offset 4 reads back exactly.
    EXPECT_TRUE(globals.setParameter(tints.first, 3, SColorf(0.25f, 0.5f, 0.75f, 1.0f)));
    // Element 3 starts at byte 4 + 3 * 16 = 52 and ends with the block at byte 68, so this also
    // checks the far end of the array.
    SColorf tint;
    EXPECT_TRUE(globals.getParameter(tints.first, 3, tint));
    EXPECT_EQ(tint, SColorf(0.25f, 0.5f, 0.75f, 1.0f));
}

TEST_F(GlobalMaterialParametersTest, AnExistingNameKeepsItsParameter) {
    const auto first = globals.addParameter("fog", ESPT_FOG_COLOR, ESPVT_COLOR, 1, 255);
    // The name alone decides. The other type, value type and array size of this second call are
    // dropped, and the caller learns of it just through the false in the pair.
    EXPECT_EQ(globals.addParameter("fog", ESPT_CONSTANT, ESPVT_FLOAT2, 3, 1),
              std::make_pair(first.first, false));
    SShaderParameterDef def;
    ASSERT_TRUE(globals.getParameterDef(first.first, def));
    EXPECT_EQ(def.ValueType, ESPVT_COLOR);
    EXPECT_EQ(globals.getParameterID("fog"), first.first);
    // 0xFFFF stands for no parameter, both here and as the id of a refused addParameter.
    EXPECT_EQ(globals.getParameterID("never added"), 0xFFFF);
}

TEST_F(GlobalMaterialParametersTest, RefusalsAreLoggedUnderTheirSource) {
    // The expected log entry is a level, a source and a text. The source is the parameter's name,
    // or the method's name when the name is empty or null.
    struct Case {
        const char* name;
        uint8_t type;
        uint8_t valueType;
        uint16_t arraySize;
        Entry logged;
    };
    const Case cases[] = {
        {"", ESPT_CONSTANT, ESPVT_FLOAT, 1, {3, "addParameter", "invalid parameter name"}},
        {nullptr, ESPT_CONSTANT, ESPVT_FLOAT, 1, {3, "addParameter", "invalid parameter name"}},
        {"typeless", ESPT_NONE, ESPVT_FLOAT, 1, {3, "typeless", "unknown parameter type"}},
        {"untyped", ESPT_CONSTANT, ESPVT_NONE, 1, {3, "untyped", "unknown parameter value type"}},
        {"empty", ESPT_CONSTANT, ESPVT_FLOAT, 0, {3, "empty", "null array size"}},
    };
    for (const Case& c : cases) {
        // A new logger for each round, so that its entries hold this case's messages and no
        // earlier ones. The comparison below then demands exactly one entry.
        testsupport::CapturingLogger log;
        EXPECT_EQ(globals.addParameter(c.name, c.type, c.valueType, c.arraySize, 255),
                  std::make_pair(uint16_t(0xFFFF), false));
        EXPECT_EQ(log.entries, std::vector<Entry>{c.logged});
    }
    EXPECT_EQ(globals.getParameterCount(), 0);
}

TEST_F(GlobalMaterialParametersTest, AccessorsCheckIdValueTypeAndIndex) {
    // Two elements, so the indices 0 and 1 are valid and 2 is the first one past the end.
    const uint16_t start = globals.addParameter("startEnd", ESPT_FOG_START_END, ESPVT_FLOAT2, 2, 255).first;
    core::vector2df value;
    EXPECT_TRUE(globals.setParameter(start, 1, core::vector2df(3, 4)));
    EXPECT_TRUE(globals.getParameter(start, 1, value));
    EXPECT_EQ(value, core::vector2df(3, 4));
    EXPECT_FALSE(globals.setParameter(start, 2, core::vector2df(1, 1)));    // past the array
    EXPECT_FALSE(globals.setParameter(start, 0, core::vector3df(1, 1, 1))); // another value type
    EXPECT_FALSE(globals.setParameter(0xFFFF, 0, core::vector2df(1, 1)));   // no parameter
    EXPECT_FALSE(globals.getParameter(0xFFFF, 0, value));
    const float one = 1.0f;
    // The overload taking a raw pointer compares the value type as well; a float is not accepted
    // for a float2 parameter.
    EXPECT_FALSE(globals.setParameter(start, 0, ESPVT_FLOAT, &one));
    const uint8_t ubyte = 1;
    const uint16_t bytes = globals.addParameter("bytes", ESPT_CONSTANT, ESPVT_UBYTE, 1, 255).first;
    // Id, index and value type all fit here, yet the raw setter refuses: a ubyte parameter can be
    // added but not set this way.
    EXPECT_FALSE(globals.setParameter(bytes, 0, ESPVT_UBYTE, &ubyte));

    // A null matrix reads as identity; a texture goes only into its own sampler type.
    const uint16_t matrix = globals.addParameter("matrix", ESPT_CONSTANT, ESPVT_FLOAT4X4, 1, 255).first;
    // This constructor leaves the elements unset, so the identity found below must come from
    // getParameter.
    core::matrix4 read(core::matrix4::EM4CONST_NOTHING);
    EXPECT_TRUE(globals.getParameter(matrix, 0, read));
    EXPECT_EQ(read, core::IdentityMatrix);
    const uint16_t cube = globals.addParameter("cube", ESPT_TEXTURE, ESPVT_SAMPLERCUBE, 1, 255).first;
    boost::intrusive_ptr<ITexture> flat(new testsupport::TextureDouble("flat", 4, 4));
    EXPECT_FALSE(globals.setParameter(cube, 0, flat.get()));
    // Null is accepted by the cube sampler, although the texture before it was refused.
    EXPECT_TRUE(globals.setParameter(cube, 0, static_cast<ITexture*>(nullptr)));
}

TEST_F(GlobalMaterialParametersTest, ReleasingValuesDropsReferences) {
    const uint16_t map = globals.addParameter("map", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1, 255).first;
    boost::intrusive_ptr<ITexture> texture(new testsupport::TextureDouble("map", 4, 4));
    EXPECT_TRUE(globals.setParameter(map, 0, texture.get()));
    // One reference is the test's own, the other the manager's.
    EXPECT_EQ(texture->getReferenceCount(), 2);
    globals.clearValues();
    EXPECT_EQ(texture->getReferenceCount(), 1);
    boost::intrusive_ptr<ITexture> read;
    // clearValues empties the values but keeps the definitions: the id still works and reads as
    // null.
    EXPECT_TRUE(globals.getParameter(map, 0, read));
    EXPECT_EQ(read, nullptr);
}

TEST_F(GlobalMaterialParametersTest, UseCountsFollowBindings) {
    const uint16_t id = globals.addParameter("ambient", ESPT_SCENE_AMBIENT_LIGHT, ESPVT_COLORF, 1, 255).first;
    globals.incrementUseCount(id);
    globals.incrementUseCount(id);
    globals.decrementUseCount(id);
    // Two increments and one decrement leave 1. An unknown id reads as 0.
    EXPECT_EQ(globals.getUseCount(id), 1u);
    EXPECT_EQ(globals.getUseCount(0xFFFF), 0u);
}

TEST_F(GlobalMaterialParametersTest, TheContentDumpNamesEachElement) {
    // The prefixes make name order differ from the order of adding, so the check of Param_0 below
    // can tell the two apart.
    const uint16_t single = globals.addParameter("b_single", ESPT_CONSTANT, ESPVT_FLOAT, 1, 255).first;
    const uint16_t triple = globals.addParameter("a_triple", ESPT_CONSTANT, ESPVT_INT, 3, 255).first;
    const float half = 2.5f;
    globals.setParameter(single, 0, ESPVT_FLOAT, &half);
    const int32_t seven = 7;
    globals.setParameter(triple, 2, ESPVT_INT, &seven);
    boost::intrusive_ptr<io::CAttributes> out(new io::CAttributes());
    globals.serializeAttributes(out.get(), nullptr);

    // Each pushContext steps into a child and needs its own popContext; the later lookups rely on
    // being back at the right level.
    out->pushContext("Definitions");
    EXPECT_EQ(out->getAttributeAsInt("ParameterCount"), 2);
    out->pushContext("Param_0"); // name order
    EXPECT_EQ(out->getAttributeAsString("Name"), "a_triple");
    out->popContext();
    out->popContext();
    out->pushContext("Content");
    out->pushContext("b_single");
    // A single value is stored under "value", while an array has one attribute per element, named
    // by its index in brackets.
    EXPECT_FLOAT_EQ(out->getAttributeAsFloat("value"), 2.5f);
    out->popContext();
    out->pushContext("a_triple");
    EXPECT_STREQ(out->getAttributeAsEnum("Value Type"), "int");
    EXPECT_EQ(out->getAttributeAsInt("[2]"), 7);
    // Element 0 was not set, yet it is written too.
    EXPECT_TRUE(out->existsAttribute("[0]"));
    EXPECT_FALSE(out->existsAttribute("value"));
    out->popContext();
    out->popContext();

    boost::intrusive_ptr<io::CAttributes> valuesOnly(new io::CAttributes());
    io::SAttributeReadWriteOptions options;
    // With this mode one child context is left, where the dump without options has at least
    // Definitions and Content.
    options.mode = 2;
    globals.serializeAttributes(valuesOnly.get(), &options);
    EXPECT_EQ(valuesOnly->getChildContextCount(), 1u);
}

// Models load on any thread: adding parameters (which grows the value block) while the frame thread
// reads values must not read freed memory.
TEST_F(GlobalMaterialParametersTest, AddingOnAnotherThreadWhileTheFrameThreadReads) {
    const uint16_t fog = globals.addParameter("fog", ESPT_FOG_COLOR, ESPVT_COLORF, 1, 255).first;
    const SColorf colour(0.1f, 0.2f, 0.3f, 0.4f);
    ASSERT_TRUE(globals.setParameter(fog, 0, colour));
    std::atomic<bool> done{false};
    // Each round adds two 64-byte matrices, so the values grow by 300 * 128 = 38400 bytes while
    // the loop below keeps reading the first 16.
    std::thread loader([&] {
        for (int i = 0; i < 300; ++i)
            globals.addParameter(("global_" + std::to_string(i)).c_str(), ESPT_CONSTANT, ESPVT_FLOAT4X4, 2,
                                 255);
        done = true;
    });
    int mismatches = 0;
    while (!done) {
        SColorf read;
        if (!globals.getParameter(fog, 0, read) || read != colour) ++mismatches;
    }
    // Joined before the checks, as destroying a std::thread that is still joinable ends the
    // program.
    loader.join();
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(globals.getParameterCount(), 301);
}

// The loader thread stops at the allocation of the grown value block, inside its addParameter, and
// waits there for a reader of another thread.
struct SPausedGrowth {
    // The loader thread stores its own id here before it adds anything. Until then the value is
    // the default id, which matches no running thread.
    std::atomic<std::thread::id> loader{};
    // Not atomic: it is written before the threads start and just read afterwards.
    size_t leastBlockSize = 0;
    std::atomic<bool> paused{false};
    std::atomic<bool> loaderDone{false};
    std::atomic<bool> readerDone{false};
    std::atomic<bool> readerDoneWhilePaused{false};
};
// The allocation hook is a plain function with no argument for user data, so it finds the test's
// state through this pointer.
SPausedGrowth* pausedGrowth = nullptr;

// Allocates as usual, except that the loader's first large allocation waits for the reader. The
// wait must have a limit: with correct locking the reader cannot finish while the loader is held
// here, so a passing run spends the whole second and then goes on.
void* pausingAlloc(size_t size, int32_t) {
    constexpr auto kReaderWait = std::chrono::seconds(1);
    SPausedGrowth& growth = *pausedGrowth;
    // exchange comes last so that other threads and small requests do not set the flag. It returns
    // the old value, which lets a single allocation pause.
    if (std::this_thread::get_id() == growth.loader.load() && size >= growth.leastBlockSize &&
        !growth.paused.exchange(true)) {
        const auto until = std::chrono::steady_clock::now() + kReaderWait;
        while (!growth.readerDone && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        growth.readerDoneWhilePaused = growth.readerDone.load();
    }
    // malloc(0) may return null, which a caller could take for a failure.
    return std::malloc(size != 0 ? size : 1);
}

// A reader that comes while a loader grows the value block waits until the block is whole again.
TEST_F(GlobalMaterialParametersTest, AReaderWaitsWhileALoaderGrowsTheValues) {
    const uint16_t fog = globals.addParameter("fog", ESPT_FOG_COLOR, ESPVT_COLORF, 1, 255).first;
    const SColorf colour(0.1f, 0.2f, 0.3f, 0.4f);
    ASSERT_TRUE(globals.setParameter(fog, 0, colour));
    SPausedGrowth growth;
    // 16 bytes held and 64 matrices more: only the grown value block is that large.
    constexpr uint16_t kMatrices = 64;
    // 16 + 64 * 64 = 4112 bytes.
    growth.leastBlockSize = getValueTypeSize(ESPVT_COLORF) + kMatrices * getValueTypeSize(ESPVT_FLOAT4X4);
    // Must be set before the hook is installed, as the hook follows the pointer on each call.
    pausedGrowth = &growth;
    lumora::setAllocationHooks(&pausingAlloc, &std::free);
    std::thread loader([&] {
        growth.loader = std::this_thread::get_id();
        globals.addParameter("matrices", ESPT_CONSTANT, ESPVT_FLOAT4X4, kMatrices, 255);
        growth.loaderDone = true;
    });
    // Also ends when the loader finishes without pausing; otherwise a block of unexpected size
    // would hang the test here.
    while (!growth.paused && !growth.loaderDone)
        std::this_thread::yield();
    // Not an ASSERT, because returning now would destroy a joinable thread and leave the hooks in
    // place.
    EXPECT_TRUE(growth.paused) << "the value block did not grow to the expected size";
    SColorf read;
    std::thread reader([&] {
        EXPECT_TRUE(globals.getParameter(fog, 0, read));
        growth.readerDone = true;
    });
    reader.join();
    loader.join();
    // Done after both joins and before growth goes out of scope, so no allocation can reach the
    // hook with a dangling pointer.
    lumora::setAllocationHooks(nullptr, nullptr);
    pausedGrowth = nullptr;
    // Had getParameter not waited, it would have finished within the second and the loader would
    // have seen readerDone set.
    EXPECT_FALSE(growth.readerDoneWhilePaused) << "the reader went past the lock";
    EXPECT_EQ(read, colour);
    EXPECT_EQ(globals.getParameterCount(), 2);
}

} // namespace
