/*
 * Checks CVertexStreams, a counted block with one record per vertex attribute that says where in
 * which buffer its data lies. The tests create sets from attribute masks, attach buffers to them,
 * copy records or vertex data between them and measure bounding boxes. Most calls take a mask and
 * return the part of it they could serve, so the returned masks are checked as closely as the
 * records. Flags, decode records and reference counts are state of the whole set, and changing a
 * record by hand leaves the flags stale until they are updated.
 */
#include "lumora/video/VertexStreams.h"

#include "lumora/core/EngineAllocation.h"
#include "lumora/video/VertexBoundingBox.h"
#include "support/ClientMemoryBuffer.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::ClientMemoryBuffer;

// The attribute number must be below 32, the width of the shifted value.
constexpr uint32_t bit(uint32_t attribute) {
    return 1u << attribute;
}

// Keeps the order of the records, so comparing the result checks their order as well as their
// presence.
std::vector<uint32_t> attributesOf(const CVertexStreams& streams) {
    std::vector<uint32_t> attributes;
    for (const SVertexStream& record : streams)
        attributes.push_back(record.attribute);
    return attributes;
}

// The buffer holds its own copy in client memory, so callers can pass a temporary list.
boost::intrusive_ptr<IBuffer> floats(const std::vector<float>& values) {
    return ClientMemoryBuffer::withCopyOf(values.data(), static_cast<uint32_t>(values.size() * sizeof(float)),
                                          EBT_VERTEX, EBU_NONE);
}

TEST(VertexStreamsTest, CreateGivesOneRecordPerAttributeAndDecodeRecordsForTheTexCoords) {
    struct Case {
        boost::intrusive_ptr<CVertexStreams> streams;
        std::vector<uint32_t> attributes;
        uint8_t decodeLimit;
    };
    // Position gets a record even when the mask is 0. 0x10006 has bits 1, 2 and 16 set, which give
    // the two texture coordinates and the normal after it. In the last case bit 31 gives no
    // record, and the extra coordinate set 4 gets a record but does not raise the decode limit,
    // which stays at the count passed in.
    const Case cases[] = {
        {CVertexStreams::create(0), {EVA_POSITION}, 0},
        {CVertexStreams::create(0x10006), {EVA_POSITION, EVA_TEXCOORD0, EVA_TEXCOORD0 + 1, EVA_NORMAL}, 2},
        {CVertexStreams::createWithTexCoords(2, 0x20000),
         {EVA_POSITION, EVA_TEXCOORD0, EVA_TEXCOORD0 + 1, EVA_COLOR0},
         2},
        {CVertexStreams::createWithTexCoords(1, bit(EVA_TEXCOORD0 + 4) | bit(EVA_INSTANCE_ID) | 0x80000000u),
         {EVA_POSITION, EVA_TEXCOORD0, EVA_TEXCOORD0 + 4, EVA_INSTANCE_ID},
         1},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.streams, nullptr);
        EXPECT_EQ(attributesOf(*c.streams), c.attributes);
        EXPECT_EQ(c.streams->getStreamCount(), c.attributes.size());
        EXPECT_EQ(c.streams->getDecodeLimit(), c.decodeLimit);
        // Both flags start set although no buffer is attached yet.
        EXPECT_EQ(c.streams->getFlags(),
                  CVertexStreams::EVSF_SINGLE_BUFFER | CVertexStreams::EVSF_CLIENT_DATA);
        EXPECT_EQ(c.streams->getReferenceCount(), 1);
        EXPECT_EQ(c.streams->getVertexCount(), 0u);
        for (const SVertexStream& record : *c.streams) {
            EXPECT_EQ(record.buffer, nullptr);
            EXPECT_EQ(record.valueType, EVAVT_UNSET);
            EXPECT_EQ(record.componentCount, 0);
        }
        // The limit itself has a decode record: with a limit of 2 there are three, for position
        // and two sets of coordinates.
        for (uint32_t i = 0; i <= c.decodeLimit; ++i)
            EXPECT_EQ(c.streams->getDecode(i).scale, core::vector3df(0, 0, 0));
    }
}

TEST(VertexStreamsTest, FindingAStreamScansFromTheGivenRecord) {
    auto streams = CVertexStreams::create(bit(EVA_TEXCOORD0) | bit(EVA_NORMAL) | bit(EVA_COLOR0));
    // The records are ordered position, texture coordinates, normal, color, whatever the order in
    // which the mask was put together.
    SVertexStream* normal = streams->findStream(EVA_NORMAL, streams->begin(), streams->end());
    ASSERT_NE(normal, streams->end());
    EXPECT_EQ(normal->attribute, EVA_NORMAL);
    EXPECT_EQ(streams->findStream(EVA_COLOR0, normal + 1, streams->end())->attribute, EVA_COLOR0);
    // Starting past a record does not find it; absent attributes give the end.
    EXPECT_EQ(streams->findStream(EVA_TEXCOORD0, normal, streams->end()), streams->end());
    // The find functions report a missing attribute with the end pointer they were given, while
    // getStream returns null. A caller must test for the right one before reading the record.
    EXPECT_EQ(streams->findStreamConst(EVA_COLOR1, streams->begin(), streams->end()), streams->end());
    EXPECT_EQ(streams->getStream(EVA_COLOR1), nullptr);
    EXPECT_EQ(streams->getStream(EVA_NORMAL), normal);
}

TEST(VertexStreamsTest, SetStreamsInterleavesTheDefaultLayout) {
    auto streams = CVertexStreams::create(bit(EVA_NORMAL) | bit(EVA_COLOR0) | bit(EVA_TEXCOORD0));
    boost::intrusive_ptr<IBuffer> buffer = floats({0});
    // Returns the stride: 12 bytes of position, 12 of normal and 4 of color make 28, and each
    // offset is the sum of the sizes before it.
    EXPECT_EQ(
        streams->setStreams(buffer, bit(EVA_POSITION) | bit(EVA_NORMAL) | bit(EVA_COLOR0), false, false), 28);
    const SVertexStream& position = *streams->getStream(EVA_POSITION);
    const SVertexStream& normal = *streams->getStream(EVA_NORMAL);
    const SVertexStream& color = *streams->getStream(EVA_COLOR0);
    EXPECT_EQ(position.offset, 0u);
    EXPECT_EQ(normal.offset, 12u);
    EXPECT_EQ(color.offset, 24u);
    EXPECT_EQ(color.valueType, EVAVT_UBYTE);
    EXPECT_EQ(color.componentCount, 4);
    for (const SVertexStream* record : {&position, &normal, &color}) {
        EXPECT_EQ(record->stride, 28);
        EXPECT_EQ(record->buffer, buffer);
    }
    // The set has this record, but the mask did not name it, so it stays without a buffer and out
    // of the active mask.
    EXPECT_EQ(streams->getStream(EVA_TEXCOORD0)->buffer, nullptr);
    EXPECT_EQ(streams->getActiveMask(), bit(EVA_POSITION) | bit(EVA_NORMAL) | bit(EVA_COLOR0));

    // Keeping the others: the texture coordinates go into a second buffer beside the first.
    boost::intrusive_ptr<IBuffer> second = floats({0});
    // Two floats give a stride of 8. Because the third argument is true, the records outside the
    // mask keep their buffers, and the set now spans two of them.
    EXPECT_EQ(streams->setStreams(second, bit(EVA_TEXCOORD0), true, false), 8);
    EXPECT_EQ(streams->getStream(EVA_NORMAL)->buffer, buffer);
    EXPECT_EQ(streams->getFlags() & CVertexStreams::EVSF_SINGLE_BUFFER, 0);
    // With false as the third argument the records outside the mask lose their buffers, which
    // leaves position alone in the second one.
    streams->setStreams(second, bit(EVA_POSITION), false, true);
    EXPECT_NE(streams->getFlags() & CVertexStreams::EVSF_SINGLE_BUFFER, 0); // not kept: one buffer
    EXPECT_EQ(streams->getStream(EVA_NORMAL)->buffer, nullptr);
}

TEST(VertexStreamsTest, TheSingleBufferFlagComparesSuccessiveRecords) {
    boost::intrusive_ptr<IBuffer> a = floats({0});
    boost::intrusive_ptr<IBuffer> b = floats({0});
    struct Case {
        IBuffer* records[3];
        bool force;
        bool single;
    };
    // The flag falls when two neighbouring records hold different buffers. In a, null, b there is
    // no such pair, in a, b, null there is one. The last case passes true, which clears the flag
    // even though all three records share a buffer.
    const Case cases[] = {
        {{a.get(), nullptr, b.get()}, false, true}, // an empty record between them keeps the flag
        {{a.get(), b.get(), nullptr}, false, false},
        {{a.get(), a.get(), a.get()}, false, true},
        {{a.get(), a.get(), a.get()}, true, false},
    };
    for (const Case& c : cases) {
        auto streams = CVertexStreams::create(bit(EVA_NORMAL) | bit(EVA_COLOR0));
        int i = 0;
        // The set has exactly three records, position and the two in the mask, so the index stays
        // within the array.
        for (SVertexStream& record : *streams)
            record.buffer = c.records[i++];
        streams->updateSingleBufferFlag(c.force);
        EXPECT_EQ((streams->getFlags() & CVertexStreams::EVSF_SINGLE_BUFFER) != 0, c.single);
    }
}

TEST(VertexStreamsTest, UpdateFlagsNotesStreamsWithoutClientData) {
    testsupport::RecordingVideoDriver driver;
    boost::intrusive_ptr<IBuffer> withData = floats({1, 2, 3});
    // Created without initial data, so it has no client data to offer.
    boost::intrusive_ptr<IBuffer> empty = driver.createBuffer(EBT_VERTEX, EBU_STATIC, 12, nullptr, true);
    auto streams = CVertexStreams::create(bit(EVA_NORMAL));
    streams->begin()[0].buffer = withData;
    // The buffer was written straight into the record, which touches no flag; the flags follow
    // only with this call.
    streams->updateFlags(false);
    EXPECT_EQ(streams->getFlags(), CVertexStreams::EVSF_SINGLE_BUFFER | CVertexStreams::EVSF_CLIENT_DATA);
    streams->begin()[1].buffer = empty;
    streams->updateFlags(false);
    // Both flags fall, for separate reasons: the two records hold different buffers, and one of
    // these has no client data.
    EXPECT_EQ(streams->getFlags(), 0);
    streams->begin()[1].buffer = withData;
    // All records share one buffer with client data again, but the true argument keeps the single
    // buffer flag cleared.
    streams->updateFlags(true);
    EXPECT_EQ(streams->getFlags(), CVertexStreams::EVSF_CLIENT_DATA);
}

TEST(VertexStreamsTest, StreamDataAndCopiesNarrowTheMask) {
    boost::intrusive_ptr<IBuffer> buffer = floats({0});
    auto from = CVertexStreams::create(bit(EVA_NORMAL) | bit(EVA_COLOR1));
    // The entries run parallel to the set's records, here position, normal and second color, not
    // to the bits of the mask. That is why the color gets offset 28 from the third entry, while
    // the entry for the normal is passed over.
    const SVertexStreamData data[3] = {
        {buffer, 4, EVAVT_FLOAT, 3, 32}, {buffer, 16, EVAVT_SHORT, 3, 32}, {buffer, 28, EVAVT_UBYTE, 4, 32}};
    // The set has no tangent record, so that bit drops out of the returned mask.
    EXPECT_EQ(from->setStreamData(data, bit(EVA_POSITION) | bit(EVA_COLOR1) | bit(EVA_TANGENT0), false),
              bit(EVA_POSITION) | bit(EVA_COLOR1));
    EXPECT_EQ(from->getStream(EVA_NORMAL)->buffer, nullptr);
    EXPECT_EQ(from->getStream(EVA_COLOR1)->offset, 28u);

    auto to = CVertexStreams::create(bit(EVA_COLOR1) | bit(EVA_TEXCOORD0));
    // Only attributes with a buffer in the source and a record in the destination are copied. The
    // normal fails on both counts and the texture coordinates have no source. The 100 is added to
    // each offset, so the color moves from 28 to 128.
    EXPECT_EQ(to->copyStreams(*from, 0xFFFFFFFFu, 100, true), bit(EVA_POSITION) | bit(EVA_COLOR1));
    const SVertexStream& color = *to->getStream(EVA_COLOR1);
    EXPECT_EQ(color.buffer, buffer);
    EXPECT_EQ(color.offset, 128u);
    EXPECT_EQ(color.valueType, EVAVT_UBYTE);
    EXPECT_EQ(color.stride, 32);
    // Both copied records share one buffer, yet the flag is cleared because the last argument was
    // true.
    EXPECT_EQ(to->getFlags() & CVertexStreams::EVSF_SINGLE_BUFFER, 0);
    EXPECT_EQ(to->copyStreams(*from, bit(EVA_TEXCOORD0), 0, false), 0u);
}

TEST(VertexStreamsTest, VertexDataIsCopiedBetweenStreamsThatAgree) {
    // Source: two vertices of position (3 floats) and normal (3 floats), interleaved.
    boost::intrusive_ptr<IBuffer> source = floats({1, 2, 3, 10, 20, 30, 4, 5, 6, 40, 50, 60});
    auto from = CVertexStreams::create(bit(EVA_NORMAL) | bit(EVA_COLOR0));
    ASSERT_EQ(from->setStreams(source, bit(EVA_POSITION) | bit(EVA_NORMAL), false, false), 24);

    // Destination: room for three positions, normals in shorts (they disagree).
    boost::intrusive_ptr<IBuffer> destination = floats(std::vector<float>(12, 0));
    auto to = CVertexStreams::create(bit(EVA_NORMAL) | bit(EVA_COLOR0));
    // The 48 bytes are split into three positions of 12 bytes and, from byte 36, normals of 6
    // bytes. The third entry leaves the color without a buffer, as it is in the source.
    const SVertexStreamData data[3] = {{destination, 0, EVAVT_FLOAT, 3, 12},
                                       {destination, 36, EVAVT_SHORT, 3, 6},
                                       {nullptr, 0, EVAVT_UNSET, 0, 0}};
    to->setStreamData(data, 0xFFFFFFFFu, false);
    // Source vertices 0 up to but not including 2 go to destination vertex 1 onwards. The normals
    // differ in value type, so they are neither converted nor copied, and their bit is missing
    // from the result.
    EXPECT_EQ(to->copyVertexData(*from, 0, 2, 1, 0xFFFFFFFFu), bit(EVA_POSITION));
    const auto& bytes = static_cast<ClientMemoryBuffer&>(*destination).bytes();
    std::vector<float> values(12);
    std::memcpy(values.data(), bytes.data(), 48);
    // Vertex 0 is untouched, the two positions follow, and the zeros at the end show that nothing
    // was written where the normals lie.
    EXPECT_EQ(values, (std::vector<float>{0, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0, 0}));

    // An empty range copies nothing and still reports the agreeing attributes.
    EXPECT_EQ(to->copyVertexData(*from, 1, 1, 0, bit(EVA_POSITION)), bit(EVA_POSITION));
}

TEST(VertexStreamsTest, AStreamWhoseBufferCannotBeMappedIsNotReportedCopied) {
    testsupport::RecordingVideoDriver driver;
    boost::intrusive_ptr<IBuffer> unmappable = driver.createBuffer(EBT_VERTEX, EBU_STATIC, 24, nullptr, true);
    auto from = CVertexStreams::create(0);
    from->setStreams(floats({1, 2, 3, 4, 5, 6}), bit(EVA_POSITION), false, false);
    auto to = CVertexStreams::create(0);
    to->setStreams(unmappable, bit(EVA_POSITION), false, false);
    // Type and layout agree here, so the 0 comes from the mapping alone. A caller that needs the
    // data has to look at the returned mask.
    EXPECT_EQ(to->copyVertexData(*from, 0, 2, 0, bit(EVA_POSITION)), 0u);
}

TEST(VertexStreamsTest, BoundingBoxesOfARange) {
    struct Case {
        const char* name;
        std::vector<float> positions;
        uint16_t components;
        uint32_t first, end;
        core::aabbox3df box;
    };
    // The end of a range is exclusive and is cut to what the buffer holds: 24 bytes are two
    // vertices, so 1 to 50 measures vertex 1 only. With two components z counts as 0. Boxes are
    // written as the three minima, then the three maxima.
    const Case cases[] = {
        {"no vertices", {1, 2, 3}, 3, 0, 0, {0, 0, 0, 0, 0, 0}},
        {"three axes", {1, 5, -2, -4, 0, 3, 2, 2, 2}, 3, 0, 3, {-4, 0, -2, 2, 5, 3}},
        {"a later range", {1, 5, -2, -4, 0, 3, 2, 2, 2}, 3, 1, 3, {-4, 0, 2, 2, 2, 3}},
        {"two components", {1, 5, -3, 2}, 2, 0, 2, {-3, 2, 0, 1, 5, 0}},
        {"cut at the buffer end", {7, 8, 9, 1, 1, 1}, 3, 1, 50, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto streams = CVertexStreams::create(0);
        const SVertexStreamData data{floats(c.positions), 0, EVAVT_FLOAT, c.components,
                                     static_cast<uint16_t>(c.components * 4)};
        streams->setStreamData(&data, bit(EVA_POSITION), false);
        // Starts with values that fit no case, so a box left unwritten would show. An empty range
        // must still write zeros.
        core::aabbox3df box(9, 9, 9, 9, 9, 9);
        streams->computeBoundingBox(c.first, c.end, box);
        EXPECT_EQ(box, c.box) << c.name;
    }
}

TEST(VertexStreamsTest, QuantizedPositionsAreDecodedAndIntegerTypesMeasured) {
    // Three vertices of three shorts each, packed 6 bytes apart.
    const int16_t positions[] = {0, 0, 0, 1, 1, 1, -2, 0, 0};
    auto streams = CVertexStreams::create(0);
    const SVertexStreamData data{
        ClientMemoryBuffer::withCopyOf(positions, sizeof(positions), EBT_VERTEX, EBU_NONE), 0, EVAVT_SHORT, 3,
        6};
    streams->setStreamData(&data, bit(EVA_POSITION), false);
    core::aabbox3df box;
    streams->computeBoundingBox(0, 2, box);
    EXPECT_EQ(box, core::aabbox3df(0, 0, 0, 1, 1, 1));
    // Each component is scaled by 2 and x then moved by 1, so (0, 0, 0) becomes (1, 0, 0) and (1,
    // 1, 1) becomes (3, 2, 2).
    streams->setDecode(EVA_POSITION, SDecodeRecord{{2, 2, 2}, {1, 0, 0}});
    EXPECT_TRUE(streams->isDecoded(EVA_POSITION));
    streams->computeBoundingBox(0, 2, box);
    EXPECT_EQ(box, core::aabbox3df(1, 0, 0, 3, 2, 2));
    // The last vertex, (-2, 0, 0), decodes to -2 x 2 + 1 = -3 in x and sets the new minimum.
    streams->computeBoundingBox(1, 3, box);
    EXPECT_EQ(box, core::aabbox3df(-3, 0, 0, 3, 2, 2));

    // Attributes past the decode limit are never quantized.
    auto textured = CVertexStreams::createWithTexCoords(1, 0);
    // With one set of coordinates the limit is that set, so this call leaves no mark on the
    // second.
    textured->setDecode(EVA_TEXCOORD0 + 1, SDecodeRecord{});
    EXPECT_FALSE(textured->isDecoded(EVA_TEXCOORD0 + 1));
    textured->setDecode(EVA_TEXCOORD0, SDecodeRecord{});
    EXPECT_TRUE(textured->isDecoded(EVA_TEXCOORD0));
    // Masking with ~3 drops the single buffer and client data flags. What remains is one bit per
    // quantized attribute, shifted by its number, and only the first coordinate set has one.
    EXPECT_EQ(textured->getFlags() & ~3, CVertexStreams::EVSF_FIRST_QUANTIZED << EVA_TEXCOORD0);
}

TEST(VertexStreamsTest, TransformedBoxesAreMeasuredForFloatsOnly) {
    const float points[] = {1, 0, 0, 0, 2, 0};
    core::matrix4 move;
    move.setTranslation(core::vector3df(10, 0, 0));
    core::aabbox3df box(5, 5, 5, 5, 5, 5);
    // The points move to (11, 0, 0) and (10, 2, 0). The box is replaced, not extended, or its old
    // 5 would remain as the minimum of x.
    core::computeBoundingBoxWithTransformationByType(points, EVAVT_FLOAT, 3, 12, 2, box, move);
    EXPECT_EQ(box, core::aabbox3df(10, 0, 0, 11, 2, 0));
    const core::aabbox3df before = box;
    // For an integer type the box is left as it was, with no sign to the caller, who must not take
    // the old contents for a result.
    core::computeBoundingBoxWithTransformationByType(points, EVAVT_INT, 3, 12, 2, box, move);
    EXPECT_EQ(box, before);
    // An unset type leaves the box alone in the variant without a matrix too, unlike an empty
    // range, which writes zeros.
    core::computeBoundingBoxByType(points, EVAVT_UNSET, 3, 12, 2, box);
    EXPECT_EQ(box, before);
}

TEST(VertexStreamsTest, TheLastReferenceReleasesTheBuffersAndTheBlock) {
    boost::intrusive_ptr<IBuffer> buffer = floats({0});
    boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::create(bit(EVA_NORMAL));
    streams->setStreams(buffer, bit(EVA_POSITION) | bit(EVA_NORMAL), false, false);
    // One reference is held by the local pointer and one by each of the two records.
    EXPECT_EQ(buffer->getReferenceCount(), 3);
    CVertexStreams* raw = streams.get();
    // This works because the new reference is added before the old one is dropped; the other way
    // round the count would reach 0 and free the block.
    streams = raw; // pointing a reference at the set it holds keeps it alive
    EXPECT_EQ(raw->getReferenceCount(), 1);
    boost::intrusive_ptr<CVertexStreams> other = streams;
    // The first set loses this reference but lives on through the other, so its records still hold
    // the buffer.
    streams = CVertexStreams::create(0);
    EXPECT_EQ(buffer->getReferenceCount(), 3);
    // The last reference goes, both records release the buffer and only the local pointer is left.
    // The raw pointer must not be used from here on.
    other.reset();
    EXPECT_EQ(buffer->getReferenceCount(), 1);
}

} // namespace
