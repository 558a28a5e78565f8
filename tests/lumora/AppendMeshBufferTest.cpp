/*
 * Creates append mesh buffers on a video driver that records its calls, and checks where their
 * memory lies and how their bookkeeping changes. The usage passed to the constructor decides
 * whether the vertex and index data get GPU objects or host memory. Streams are then added to the
 * layout, the buffers mapped and the used bytes set, and clearLayout undoes all three, while
 * rewind resets the used bytes.
 */
#include "lumora/video/AppendMeshBuffer.h"

#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using scene::CAppendMeshBuffer;

// Leaves out the position on purpose of the first test, which expects the buffer to add that
// attribute itself.
constexpr uint32_t kMask = 1u << EVA_NORMAL | 1u << EVA_COLOR0;

TEST(AppendMeshBufferTest, BuffersThatGetAGpuObjectNeedNoClientMemory) {
    testsupport::RecordingVideoDriver driver;
    boost::intrusive_ptr<CAppendMeshBuffer> buffer(
        new CAppendMeshBuffer(256, 96, driver, EBU_STATIC, kMask, EIT_16BIT));
    // The vertex buffer is created before the index buffer. Both sizes are in bytes, so 96 holds
    // 48 indices of 16 bits.
    EXPECT_EQ(driver.calls, (std::vector<std::string>{"createBuffer vertex usage=0 size=256",
                                                      "createBuffer index usage=0 size=96"}));
    EXPECT_FALSE(buffer->writesClientMemory());
    EXPECT_TRUE(buffer->getVertexBuffer()->hasGpuObject());
    EXPECT_EQ(buffer->getVertexBuffer()->getClientData(), nullptr);
    EXPECT_EQ(buffer->getPrimitiveStream().indexBuffer.get(), buffer->getIndexBuffer());
    EXPECT_EQ(buffer->getPrimitiveStream().indexType, EIT_16BIT);
    EXPECT_EQ(buffer->getIndexSize(), 2u);
    EXPECT_EQ(buffer->getVertexCapacity(), 256u);
    EXPECT_EQ(buffer->getIndexCapacity(), 96u);
    EXPECT_EQ(buffer->getUsedVertexBytes(), 0u);
    EXPECT_EQ(buffer->getVertexStreams()->getAttributeMask(), kMask | 1u << EVA_POSITION);
}

TEST(AppendMeshBufferTest, BuffersWithoutGpuSideGetHostBlocksOfTheirSize) {
    testsupport::RecordingVideoDriver driver;
    boost::intrusive_ptr<CAppendMeshBuffer> buffer(
        new CAppendMeshBuffer(64, 12, driver, EBU_NONE, kMask, EIT_32BIT));
    EXPECT_TRUE(buffer->writesClientMemory());
    EXPECT_NE(buffer->getVertexBuffer()->getClientData(), nullptr);
    EXPECT_NE(buffer->getIndexBuffer()->getClientData(), nullptr);
    // 12 bytes, which is room for three 32-bit indices.
    EXPECT_EQ(buffer->getIndexBuffer()->getSize(), 12u);
    EXPECT_EQ(buffer->getIndexSize(), 4u);
}

TEST(AppendMeshBufferTest, TheLayoutPointsRecordsIntoTheVertexBufferUntilCleared) {
    testsupport::RecordingVideoDriver driver;
    boost::intrusive_ptr<CAppendMeshBuffer> buffer(
        new CAppendMeshBuffer(64, 12, driver, EBU_NONE, kMask, EIT_16BIT));
    CVertexStreams& streams = *buffer->getVertexStreams();
    // The first argument is the index of a stream record, not an attribute: with position, normal
    // and colour present, record 2 is the colour.
    buffer->addStream(0, 0, EVAVT_FLOAT, 3);
    buffer->addStream(2, 12, EVAVT_UBYTE, 4);
    buffer->addStream(7, 0, EVAVT_FLOAT, 3); // no such record: ignored
    // The colour's four bytes start at offset 12, which makes a vertex of 16 bytes, and this size
    // becomes the stride of the records.
    buffer->setVertexSize(16);
    EXPECT_EQ(buffer->getLayout(), (std::vector<uint8_t>{0, 2}));
    EXPECT_EQ(buffer->getVertexSize(), 16);
    // A reference to the record itself, so the check after clearLayout sees the buffer pointer
    // reset.
    const SVertexStream& color = *streams.getStream(EVA_COLOR0);
    EXPECT_EQ(color.buffer.get(), buffer->getVertexBuffer());
    EXPECT_EQ(color.offset, 12u);
    EXPECT_EQ(color.componentCount, 4);
    EXPECT_EQ(color.stride, 16);
    // The normal is in the mask and has a record, but it was never added to the layout, so no
    // buffer is attached.
    EXPECT_EQ(streams.getStream(EVA_NORMAL)->buffer, nullptr);
    EXPECT_NE(streams.getFlags() & CVertexStreams::EVSF_SINGLE_BUFFER, 0);

    ASSERT_TRUE(buffer->mapBuffers());
    EXPECT_EQ(buffer->getMappedVertices(), buffer->getVertexBuffer()->getClientData());
    buffer->setUsedBytes(32, 6);
    // Called while the buffers are still mapped and in use, with two vertices of 16 bytes and
    // three 16-bit indices: it has to unmap both and zero the counts as well as detach the
    // streams.
    buffer->clearLayout();
    EXPECT_EQ(buffer->getMappedVertices(), nullptr);
    EXPECT_FALSE(buffer->getVertexBuffer()->isMapped());
    EXPECT_FALSE(buffer->getIndexBuffer()->isMapped());
    EXPECT_EQ(buffer->getUsedVertexBytes(), 0u);
    EXPECT_EQ(buffer->getUsedIndexBytes(), 0u);
    EXPECT_EQ(streams.getStream(EVA_POSITION)->buffer, nullptr);
    EXPECT_EQ(color.buffer, nullptr);
    EXPECT_TRUE(buffer->getLayout().empty());
}

TEST(AppendMeshBufferTest, RewindForgetsWhatWasUsed) {
    testsupport::RecordingVideoDriver driver;
    CAppendMeshBuffer buffer(64, 12, driver, EBU_NONE, 0, EIT_16BIT);
    // The index side is full at 12 of 12 bytes and the vertex side holds 48 of 64; rewind has to
    // reset both.
    buffer.setUsedBytes(48, 12);
    buffer.rewind();
    EXPECT_EQ(buffer.getUsedVertexBytes(), 0u);
    EXPECT_EQ(buffer.getUsedIndexBytes(), 0u);
}

} // namespace
