/*
 * Checks a manager that hands out shared lookup textures by name. A generator supplies the name
 * and the samples; get answers with the texture already stored under that name or makes a new one,
 * and insert returns a small integer id. Removal depends on who still holds a texture, so the
 * tests keep or drop their own pointers on purpose. Ids freed in the middle are used again, and
 * free ones at the end shorten the table.
 */
#include "lumora/video/LookupTableManager.h"

#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora::video;
using boost::intrusive_ptr;

class LookupTableTest : public ::testing::Test {
protected:
    LookupTableTest() {
        driver.setCapability(EVDC_TEXTURE_1D, true);
        driver.setCapability(EVDC_NON_SQUARE_TEXTURES, true);
    }
    static intrusive_ptr<ILookupTableGenerator> attenuation(float c0, float c1, float c2,
                                                            uint32_t curve = 0) {
        return new CAttenuationLookupTableGenerator(curve, c0, c1, c2);
    }
    intrusive_ptr<ITexture> named(const char* name) {
        return driver.createTexture(name, [] {
            STextureDesc desc;
            desc.Width = desc.Height = 4;
            return desc;
        }());
    }

    testsupport::RecordingVideoDriver driver;
    // Refers to an object obtained from driver, so driver has to be declared first.
    CLookupTableManager& tables = driver.getLookupTableManager();
};

TEST_F(LookupTableTest, LightsOfOneAttenuationShareOneTable) {
    intrusive_ptr<ITexture> first = tables.get(*attenuation(1.0f, 0.5f, 0.0f));
    ASSERT_TRUE(first);
    // Three fields of eight digits hold the coefficients without their fractions, so 0.5 becomes
    // 0, and the last two digits hold the curve.
    EXPECT_EQ(first->getName(), "Att00000001000000000000000000");
    EXPECT_EQ(first->getType(), ETT_1D);
    EXPECT_EQ(first->getPixelFormat(), EPF_LF);
    EXPECT_EQ(first->getWidth(), 512u);
    // Only the integer parts name a table.
    intrusive_ptr<ITexture> second = tables.get(*attenuation(1.75f, 0.25f, 0.0f));
    EXPECT_EQ(second, first);
    EXPECT_EQ(tables.getCount(), 1u);
    EXPECT_NE(tables.get(*attenuation(2.0f, 0.5f, 0.0f)), first);

    // The ramp of the lights: 1 down to 1 - 511/512.
    const auto* values = static_cast<const float*>(first->getData());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[256], 0.5f);
    EXPECT_EQ(values[511], 1.0f - 511.0f / 512.0f);
}

TEST_F(LookupTableTest, TheInversePolynomialSamplesDistancesAndTheirDifferences) {
    intrusive_ptr<ILookupTableGenerator> generator = attenuation(2.0f, 0.0f, 1.0f, 1);
    // The fill value makes an entry that generate leaves out show up.
    std::vector<float> values(8, -99.0f);
    generator->generate(values.data(), 8);
    // h = 4, m = 3: v(d) = 1 / (2 + d^2) at d = 1000 i / 3.
    const auto v = [](double d) { return float(1.0 / (2.0 + d * d)); };
    EXPECT_FLOAT_EQ(values[0], 0.5f);
    EXPECT_FLOAT_EQ(values[1], v(1000.0 / 3));
    EXPECT_FLOAT_EQ(values[3], v(1000.0));
    // The second half holds the step to the next sample: entry 4 + i is sample i + 1 less sample
    // i. The last sample has no successor, so -v(1000) takes its place.
    EXPECT_FLOAT_EQ(values[4], values[1] - values[0]);
    EXPECT_FLOAT_EQ(values[6], values[3] - values[2]);
    EXPECT_FLOAT_EQ(values[7], -v(1000.0) - values[3]);
    generator->refreshName();
    EXPECT_EQ(generator->getName(), "Att00000002000000000000000101");
}

TEST_F(LookupTableTest, RemovedIdsAreReusedLowestFirstAndTheTableShrinksFromTheEnd) {
    std::vector<intrusive_ptr<ITexture>> textures;
    for (int i = 0; i < 6; ++i) {
        textures.push_back(named(("table" + std::to_string(i)).c_str()));
        EXPECT_EQ(tables.insert(textures.back()->getName().c_str(), textures.back()), i);
    }
    EXPECT_EQ(tables.getId("table4"), 4);
    EXPECT_EQ(tables.getId("none"), CLookupTableManager::kNoId);

    // Held elsewhere: not without force.
    EXPECT_FALSE(tables.remove(3, false));
    // Drops the test's own references, so that removal without force can succeed.
    textures.clear();
    EXPECT_TRUE(tables.remove(3, false));
    EXPECT_EQ(tables.getEntryTableSize(), 6u);
    EXPECT_EQ(tables.getFirstFreeId(), 3);
    EXPECT_TRUE(tables.remove(5, false));
    // With 5 gone and 3 already free, taking out 4 empties the whole tail, so the size falls to 3
    // and ids 0 to 2 remain.
    EXPECT_TRUE(tables.remove(4, false));
    EXPECT_EQ(tables.getEntryTableSize(), 3u);
    EXPECT_EQ(tables.getFirstFreeId(), 3);
    EXPECT_EQ(tables.getCount(), 3u);
    // Id 4 now lies past the end of the table, and force does not change that.
    EXPECT_FALSE(tables.remove(4, true));
    EXPECT_EQ(tables.insert("again", named("again")), 3);
}

TEST_F(LookupTableTest, ALightLettingGoOfItsTableTakesItOutWhenNobodyElseHoldsIt) {
    intrusive_ptr<ITexture> first = tables.get(*attenuation(1.0f, 0.0f, 0.0f));
    intrusive_ptr<ITexture> second = tables.get(*attenuation(1.0f, 0.0f, 0.0f));
    const uint16_t id = tables.getId(first->getName().c_str());
    ASSERT_NE(tables.getGenerator(id), nullptr);
    // release clears the pointer it is given; the texture stays in the table while second holds
    // it.
    tables.release(first);
    EXPECT_FALSE(first);
    EXPECT_EQ(tables.getCount(), 1u);
    tables.release(second);
    EXPECT_EQ(tables.getCount(), 0u);

    intrusive_ptr<ITexture> held = tables.get(*attenuation(3.0f, 0.0f, 0.0f));
    // The returned pointer ends with this statement, so this texture has no outside holder left,
    // unlike held.
    tables.get(*attenuation(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(tables.removeUnused(false), 1u);
    EXPECT_EQ(tables.getCount(), 1u);
}

TEST_F(LookupTableTest, ADriverWithoutOneDimensionalTexturesGivesNoTable) {
    driver.setCapability(EVDC_TEXTURE_1D, false);
    EXPECT_FALSE(tables.get(*attenuation(1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(tables.getCount(), 0u);
}

} // namespace
