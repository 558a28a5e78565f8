// The filter objects of flash.filters, a clip's filters member and flash.media's Video.
#include "AS3Fixture.h"
#include "plume/display/ASBitmapFilter.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/script/ASArray.h"
#include "plume/script/ClassIds.h"
#include "plume/shapes/VideoStream.h"

#include <string>
#include <vector>

namespace {

using plumetest::construct;

class AS3FiltersTest : public plumetest::AS3Test {};

// The filter object a script body leaves in its result.
const plume::Filter* filterOf(const plume::ASValue& value) {
    plume::ASObject* object = value.toObject();
    return object && object->is(plume::ASBitmapFilter::kClassId)
               ? &static_cast<plume::ASBitmapFilter*>(object)->filter
               : nullptr;
}

// An array literal of the numbers, as assembler lines.
std::string numbers(const std::vector<int>& values) {
    std::string code;
    for (int v : values)
        code += "pushshort " + std::to_string(v) + "\n";
    return code + "newarray " + std::to_string(values.size()) + "\n";
}

TEST_F(AS3FiltersTest, ABlurFilterWithoutArgumentsBlursByFourOnce) {
    const plume::ASValue made = result(construct("flash.filters::BlurFilter", {}) + "returnvalue");
    const plume::Filter* filter = filterOf(made);
    ASSERT_TRUE(filter);
    EXPECT_EQ(plume::Filter::BLUR, filter->kind);
    EXPECT_EQ(4, filter->blurX);
    EXPECT_EQ(4, filter->blurY);
    EXPECT_EQ(1, filter->blurPasses);
    EXPECT_EQ(
        6,
        result(construct("flash.filters::BlurFilter", {6, 2}) + "getproperty blurX\nreturnvalue").toNumber());
}

// Rows of four multipliers and an offset: stored by column, offsets divided by 256, read back as given.
TEST_F(AS3FiltersTest, AColorMatrixReadsBackTheTwentyNumbersItWasGiven) {
    std::vector<int> given;
    for (int i = 0; i < 20; ++i)
        given.push_back(i % 5 == 4 ? 128 * (i / 5 + 1) : i + 1);
    const std::string made = "findpropstrict flash.filters::ColorMatrixFilter\n" + numbers(given) +
                             "constructprop flash.filters::ColorMatrixFilter 1\n";
    const plume::Filter* filter = filterOf(result(made + "returnvalue"));
    ASSERT_TRUE(filter);
    EXPECT_EQ(2, filter->colorMatrix[4]) << "row 0, column 1";
    EXPECT_EQ(6, filter->colorMatrix[1]) << "row 1, column 0";
    EXPECT_EQ(0.5f, filter->colorMatrix[16]) << "row 0's offset 128 / 256";
    const plume::ASValue read = result(made + "getproperty matrix\nreturnvalue");
    ASSERT_TRUE(read.toObject() && read.toObject()->is(plume::CLASS_ARRAY));
    auto* values = static_cast<plume::ASArray*>(read.toObject());
    ASSERT_EQ(20, values->size());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(given[size_t(i)], values->elements()[i].toNumber()) << i;
}

// The channels 1, 2, 4 and 8 are red, green, blue and alpha; any other number means red.
TEST_F(AS3FiltersTest, ADisplacementMapTakesItsChannelsAndScales) {
    const plume::ASValue made =
        result("findpropstrict flash.filters::DisplacementMapFilter\npushnull\npushnull\n"
               "pushbyte 3\npushbyte 8\npushbyte 5\npushbyte 7\n"
               "constructprop flash.filters::DisplacementMapFilter 6\nreturnvalue");
    const plume::Filter* filter = filterOf(made);
    ASSERT_TRUE(filter);
    EXPECT_EQ(plume::Filter::DISPLACEMENT_MAP, filter->kind);
    EXPECT_EQ(0, filter->componentX);
    EXPECT_EQ(3, filter->componentY);
    EXPECT_EQ(5, filter->scaleX);
    EXPECT_EQ(7, filter->scaleY);
    EXPECT_EQ(1, filter->mapScaleX);
    plume::ASValue channel;
    ASSERT_TRUE(made.toObject()->getStandardMember(75, &channel));
    EXPECT_EQ(8, channel.toNumber());
}

// A clip copies the records of the array's filter objects into its effect; a later change of a filter
// object reaches the clip only when filters is set again.
TEST_F(AS3FiltersTest, AClipsFiltersAreCopiesOfTheArraysFilterObjects) {
    const plume::ASValue blur = result(construct("flash.filters::BlurFilter", {6, 2}) + "returnvalue");
    ASSERT_TRUE(filterOf(blur));
    plume::smart_ptr<plume::ASArray> list(plume::ASArray::create(player.get()));
    list->push(blur);
    list->push(plume::ASValue(3));
    plume::smart_ptr<plume::SpriteDefinition> empty(new plume::SpriteDefinition(player.get(), nullptr));
    plume::smart_ptr<plume::SpriteInstance> clip(
        new plume::SpriteInstance(player.get(), empty.get(), nullptr, nullptr, 0));
    constexpr int kFilters = 51;
    ASSERT_TRUE(clip->setStandardMember(kFilters, plume::ASValue(list.get())));
    ASSERT_EQ(1, clip->getEffect().filters.size());
    EXPECT_EQ(6, clip->getEffect().filters[0].blurX);
    static_cast<plume::ASBitmapFilter*>(blur.toObject())->filter.blurX = 9;
    EXPECT_EQ(6, clip->getEffect().filters[0].blurX);
    plume::ASValue back;
    ASSERT_TRUE(clip->getStandardMember(kFilters, &back));
    EXPECT_EQ(list.get(), back.toObject());
    EXPECT_TRUE(clip->setStandardMember(kFilters, plume::ASValue(5))) << "handled, nothing changes";
    EXPECT_EQ(1, clip->getEffect().filters.size());
}

TEST_F(AS3FiltersTest, AVideoWithoutArgumentsIs320By240) {
    const plume::ASValue made = result(construct("flash.media::Video", {}) + "returnvalue");
    plume::ASObject* object = made.toObject();
    ASSERT_TRUE(object && object->is(plume::VideoStreamInstance::kClassId));
    EXPECT_EQ(320, static_cast<plume::VideoStreamInstance*>(object)->width());
    EXPECT_EQ(240, static_cast<plume::VideoStreamInstance*>(object)->height());
}

} // namespace
