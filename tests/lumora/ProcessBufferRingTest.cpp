/*
 * Exercises a ring of up to three vertex buffers that vertex streams are switched between, so that
 * each advance moves on to another buffer. The fixture holds a recording driver, a set of streams
 * and an empty ring made with that driver. A test first calls allocate, which sizes the buffers
 * and attaches the first to the streams, then advance, which rotates them. The results are read
 * from both the ring and the streams, which have to agree. The last test checks the helpers that
 * attach and detach streams on their own.
 */
#include "lumora/video/ProcessBufferRing.h"

#include "support/ClientMemoryBuffer.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::ClientMemoryBuffer;

// Position and normal take 12 bytes each, hence the vertex size of 24 in the tests below. The
// colour is left out, so that a stream the ring should not touch can be observed.
constexpr uint32_t kMask = 1u << EVA_POSITION | 1u << EVA_NORMAL;

class ProcessBufferRingTest : public ::testing::Test {
protected:
    ProcessBufferRingTest() : streams(CVertexStreams::create(1u << EVA_NORMAL | 1u << EVA_COLOR0)) {
        streams->setStreams(nullptr, 0xFFFFFFFFu, false, false); // the default types and counts
    }

    IBuffer* positionBuffer() const { return streams->getStream(EVA_POSITION)->buffer.get(); }

    // Declared before the ring, which keeps a pointer to the driver; members are destroyed in
    // reverse order, so the driver outlives the ring.
    testsupport::RecordingVideoDriver driver;
    boost::intrusive_ptr<CVertexStreams> streams;
    CProcessBufferRing ring{&driver};
};

TEST_F(ProcessBufferRingTest, ThreeBuffersAreHandedOutInTurn) {
    // Five buffers are requested and three are made.
    ASSERT_EQ(ring.allocate(10, kMask, *streams, EBU_DYNAMIC, 5, false), EPBS_DONE);
    EXPECT_EQ(ring.getBufferCount(), 3);
    EXPECT_EQ(ring.getCapacity(), 10u);
    EXPECT_EQ(ring.getVertexSize(), 24);
    // The pointers are noted before the first advance because the ring's slots shift with it: slot
    // 0 is the buffer in current use, not a fixed one.
    IBuffer* const buffers[3] = {ring.getBuffer(0), ring.getBuffer(1), ring.getBuffer(2)};
    for (IBuffer* buffer : buffers) {
        EXPECT_EQ(buffer->getSize(), 240u);
        EXPECT_TRUE(buffer->hasGpuObject()); // bound at once
        EXPECT_EQ(buffer->getClientData(), nullptr);
    }
    EXPECT_EQ(positionBuffer(), buffers[0]);
    for (int turn = 1; turn <= 4; ++turn) {
        ASSERT_EQ(ring.advance(8, kMask, *streams), EPBS_DONE);
        // Turns 1 to 4 pick the noted buffers 1, 2, 0 and 1, so the fourth turn shows that the
        // sequence goes on after wrapping.
        EXPECT_EQ(positionBuffer(), buffers[turn % 3]) << turn;
        EXPECT_EQ(streams->getStream(EVA_NORMAL)->buffer.get(), buffers[turn % 3]);
        // The normal follows the 12 bytes of the position within the same interleaved vertex.
        EXPECT_EQ(streams->getStream(EVA_NORMAL)->offset, 12u);
        EXPECT_EQ(streams->getStream(EVA_NORMAL)->stride, 24);
    }
    EXPECT_EQ(streams->getStream(EVA_COLOR0)->buffer, nullptr);
}

TEST_F(ProcessBufferRingTest, AdvancingBeyondTheCapacityOrLayoutChangesNothing) {
    EXPECT_EQ(ring.advance(1, kMask, *streams), EPBS_EMPTY);
    ASSERT_EQ(ring.allocate(10, kMask, *streams, EBU_DYNAMIC, 2, false), EPBS_DONE);
    IBuffer* first = ring.getBuffer(0);
    EXPECT_EQ(ring.advance(11, kMask, *streams), EPBS_TOO_SMALL);
    // Five vertices of 28 bytes are 140 bytes and would fit into the 240, yet the call is refused:
    // a vertex larger than the allocated 24 bytes does not match the ring's layout.
    EXPECT_EQ(ring.advance(5, kMask | 1u << EVA_COLOR0, *streams), EPBS_TOO_SMALL);
    EXPECT_EQ(ring.getBuffer(0), first);
    EXPECT_EQ(positionBuffer(), first);
    ASSERT_EQ(ring.advance(10, kMask, *streams), EPBS_DONE);
    EXPECT_EQ(positionBuffer(), ring.getBuffer(0));
    EXPECT_NE(positionBuffer(), first);
}

TEST_F(ProcessBufferRingTest, AHostOnlyRingHoldsOneBufferThatStaysInPlace) {
    // Three are requested, but a ring without GPU usage holds its data in client memory, and one
    // buffer is enough to advance onto again and again.
    ASSERT_EQ(ring.allocate(4, kMask, *streams, EBU_NONE, 3, false), EPBS_DONE);
    EXPECT_EQ(ring.getBufferCount(), 1);
    EXPECT_EQ(ring.getBuffer(1), nullptr);
    IBuffer* only = ring.getBuffer(0);
    EXPECT_NE(only->getClientData(), nullptr);
    EXPECT_EQ(only->getSize(), 96u);
    ASSERT_EQ(ring.advance(4, kMask, *streams), EPBS_DONE);
    EXPECT_EQ(ring.getBuffer(0), only);
    EXPECT_EQ(positionBuffer(), only);
}

TEST_F(ProcessBufferRingTest, KeptClientCopiesShareOneBlockOwnedByTheFirstBuffer) {
    ASSERT_EQ(ring.allocate(2, kMask, *streams, EBU_STREAM, 3, true), EPBS_DONE);
    void* block = ring.getBuffer(0)->getClientData();
    ASSERT_NE(block, nullptr);
    for (uint32_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(ring.getBuffer(slot)->getClientData(), block);
        // A single owner matters because the block is shared: if each buffer owned it, it would be
        // freed three times.
        EXPECT_EQ((ring.getBuffer(slot)->getStateBits() & EBS_OWNS_CLIENT_DATA) != 0, slot == 0);
        EXPECT_FALSE(ring.getBuffer(slot)->hasGpuObject());
    }
    // A larger request gives them a new block; the old one is freed once, by its owner.
    ASSERT_EQ(ring.allocate(20, kMask, *streams, EBU_STREAM, 3, true), EPBS_DONE);
    EXPECT_EQ(ring.getBuffer(2)->getClientData(), ring.getBuffer(0)->getClientData());
    EXPECT_EQ(ring.getBuffer(2)->getSize(), 480u);
}

TEST_F(ProcessBufferRingTest, BuffersAddedToARingAreSizedToo) {
    ASSERT_EQ(ring.allocate(10, kMask, *streams, EBU_DYNAMIC, 1, false), EPBS_DONE);
    // The vertex count is the same as before, so the ring's capacity already suffices; the added
    // buffer still needs its own 10 x 24 = 240 bytes.
    ASSERT_EQ(ring.allocate(10, kMask, *streams, EBU_DYNAMIC, 2, false), EPBS_DONE);
    EXPECT_EQ(ring.getBuffer(1)->getSize(), 240u);
    EXPECT_TRUE(ring.getBuffer(1)->hasGpuObject());
}

TEST_F(ProcessBufferRingTest, FailuresReport8) {
    // No vertices, no attributes and no buffers are each refused.
    EXPECT_EQ(ring.allocate(0, kMask, *streams, EBU_DYNAMIC, 1, false), EPBS_FAILED);
    EXPECT_EQ(ring.allocate(1, 0, *streams, EBU_DYNAMIC, 1, false), EPBS_FAILED);
    EXPECT_EQ(ring.allocate(1, kMask, *streams, EBU_DYNAMIC, 0, false), EPBS_FAILED);

    video::CNullDriver nothing(nullptr, {1, 1}); // makes no buffers
    CProcessBufferRing empty(&nothing);
    EXPECT_EQ(empty.allocate(1, kMask, *streams, EBU_DYNAMIC, 1, false), EPBS_FAILED);

    ASSERT_EQ(ring.allocate(1, kMask, *streams, EBU_DYNAMIC, 2, false), EPBS_DONE);
    // The buffers hold 24 bytes each, so the 8 vertices requested next need 192 and force a new
    // allocation, which is made to fail in the second buffer.
    static_cast<ClientMemoryBuffer*>(ring.getBuffer(1))->failNextAllocation = true;
    EXPECT_EQ(ring.allocate(8, kMask, *streams, EBU_DYNAMIC, 2, false), EPBS_FAILED);
    EXPECT_EQ(ring.getBuffer(1)->getUsage(), EBU_NONE); // drawn from client memory from now on
}

TEST_F(ProcessBufferRingTest, ReleasingHandsTheBuffersBack) {
    ASSERT_EQ(ring.allocate(4, kMask, *streams, EBU_DYNAMIC, 3, false), EPBS_DONE);
    // These references keep the buffers alive after the ring lets go, so that their state and
    // reference counts can still be read.
    boost::intrusive_ptr<IBuffer> kept[3] = {ring.getBuffer(0), ring.getBuffer(1), ring.getBuffer(2)};
    lumora::video::detail::releaseRingStreams(ring, streams.get(), kMask);
    EXPECT_EQ(ring.getBufferCount(), 0);
    EXPECT_EQ(positionBuffer(), nullptr);
    EXPECT_EQ(kept[0]->getSize(), 0u); // the streams' buffer lost its content and GPU object
    EXPECT_FALSE(kept[0]->hasGpuObject());
    // A count of 1 is the reference held here, so the ring has dropped its own.
    EXPECT_EQ(kept[1]->getReferenceCount(), 1);
    EXPECT_EQ(kept[2]->getReferenceCount(), 1);

    ASSERT_EQ(ring.allocate(4, kMask, *streams, EBU_DYNAMIC, 3, false), EPBS_DONE);
    EXPECT_EQ(ring.getBuffer(0), kept[0].get()); // the first slot was kept for reuse
    boost::intrusive_ptr<IBuffer> last = ring.getBuffer(2);
    // Unlike the release above, a reset also gives up the first slot, so nothing is left to reuse.
    ring.reset();
    EXPECT_EQ(ring.getBuffer(0), nullptr);
    EXPECT_EQ(ring.getCapacity(), 0u);
    EXPECT_EQ(last->getReferenceCount(), 1);

    {
        CProcessBufferRing scoped(&driver);
        ASSERT_EQ(scoped.allocate(4, kMask, *streams, EBU_DYNAMIC, 2, false), EPBS_DONE);
        // Replaces the earlier buffer with one from the inner ring, whose destructor then has to
        // drop its reference.
        last = scoped.getBuffer(1);
    }
    EXPECT_EQ(last->getReferenceCount(), 1);
}

TEST_F(ProcessBufferRingTest, StreamsAreDetachedAndAttachedByMask) {
    boost::intrusive_ptr<IBuffer> buffer = driver.createBuffer(EBT_VERTEX, EBU_NONE, 0, nullptr, true);
    // Normal and colour take 12 + 4 = 16 bytes. This step only lays out offsets from 0; no buffer
    // is attached yet.
    EXPECT_EQ(lumora::video::detail::computeStreamOffsets(1u << EVA_NORMAL | 1u << EVA_COLOR0, *streams), 16);
    EXPECT_EQ(streams->getStream(EVA_COLOR0)->offset, 12u);
    lumora::video::detail::attachStreams(buffer, 16, 100, 1u << EVA_NORMAL | 1u << EVA_COLOR0, *streams);
    // The base offset of 100 is added to the 12 computed before, while the stride of 16 is the
    // same for both streams.
    EXPECT_EQ(streams->getStream(EVA_COLOR0)->offset, 112u);
    EXPECT_EQ(streams->getStream(EVA_NORMAL)->stride, 16);
    EXPECT_EQ(streams->getActiveMask(), 1u << EVA_NORMAL | 1u << EVA_COLOR0);
    EXPECT_EQ(streams->getFlags() & CVertexStreams::EVSF_SINGLE_BUFFER, 0);
    // Detaching answers the buffer the streams had in common and clears the stride and active bit
    // of each stream in the mask.
    EXPECT_EQ(lumora::video::detail::detachStreams(1u << EVA_COLOR0 | 1u << EVA_NORMAL, *streams), buffer);
    EXPECT_EQ(streams->getActiveMask(), 0u);
    EXPECT_EQ(streams->getStream(EVA_NORMAL)->stride, 0);
}

} // namespace
