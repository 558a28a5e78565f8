/*
 * Checks how a buffer keeps its client memory and its GPU object in step through mapping, partial
 * writes, changes of data or usage, and binding. The driver double creates buffers that log each
 * call to the implementation as text and keep the uploaded bytes in gpuBytes, so a test can
 * compare both copies and the exact order of calls. Writes normally mark a range that the next
 * bind uploads; immediate ones reach the GPU copy at once. Driver capabilities decide whether a
 * buffer may go without client data, and the log messages for forced copies are compared word for
 * word.
 */
#include "lumora/video/Buffer.h"

#include "lumora/video/NameTables.h"
#include "lumora/video/ScopedBufferMapping.h"
#include "support/CapturingLogger.h"
#include "support/ClientMemoryBuffer.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::ClientMemoryBuffer;
using Calls = std::vector<std::string>;

// The two bits a later bind acts on: the content must be uploaded, and the GPU storage no longer
// fits and must be made anew.
constexpr uint8_t kDirtyAndStale = EBS_CONTENT_DIRTY | EBS_STORAGE_STALE;

class BufferTest : public ::testing::Test {
protected:
    // A buffer of the size that owns client bytes 0, 1, 2, …
    boost::intrusive_ptr<ClientMemoryBuffer> withBytes(uint32_t size, E_BUFFER_USAGE usage = EBU_STATIC) {
        // Allocated with new[] and then given to the buffer through make, which passes true for
        // ownership; the test never frees it.
        auto* data = new uint8_t[size];
        for (uint32_t i = 0; i < size; ++i)
            data[i] = static_cast<uint8_t>(i);
        return make(usage, size, data);
    }

    boost::intrusive_ptr<ClientMemoryBuffer> make(E_BUFFER_USAGE usage, uint32_t size, void* data = nullptr) {
        // The cast relies on the driver double creating this type. The temporary pointer from
        // createBuffer lives until the returned one has taken its own reference.
        return static_cast<ClientMemoryBuffer*>(
            driver.createBuffer(EBT_VERTEX, usage, size, data, true).get());
    }

    // A buffer with client data and a GPU object, both holding 0, 1, 2, …; no calls recorded yet.
    boost::intrusive_ptr<ClientMemoryBuffer> bound(uint32_t size) {
        boost::intrusive_ptr<ClientMemoryBuffer> buffer = withBytes(size);
        // The first bind allocates and uploads. Its calls are cleared so that a test compares just
        // the calls it causes itself.
        buffer->bind(EBBF_DRAW, 0);
        buffer->calls.clear();
        return buffer;
    }

    // Copies the characters without the terminating zero, so the byte after them stays as it was.
    static void write(void* at, const char* text) { std::memcpy(at, text, std::strlen(text)); }

    testsupport::RecordingVideoDriver driver;
};

TEST_F(BufferTest, ANestedMapUploadsOnceAtTheOutermostUnmapWithTheOuterRange) {
    auto buffer = bound(16);
    // The outermost mapping sets the range, mode and flags that count at the end: bytes 4 to 11,
    // for writing, deferred.
    auto* outer = static_cast<uint8_t*>(buffer->map(EBMA_WRITE, 4, 8, 0));
    ASSERT_NE(outer, nullptr);
    auto* inner = static_cast<uint8_t*>(buffer->map(EBMA_READ, 6, 2, EBMF_IMMEDIATE_UPLOAD));
    // The nested pointer is offset within the same memory: byte 6 is two past the outer start at
    // 4.
    EXPECT_EQ(inner, outer + 2);
    write(inner, "xy");
    buffer->unmap();
    // Closing the inner level uploads nothing, although it was mapped with the immediate flag.
    EXPECT_TRUE(buffer->calls.empty());
    EXPECT_TRUE(buffer->isMapped());
    buffer->unmap();
    EXPECT_FALSE(buffer->isMapped());
    // One call for the whole outer range, with flags=0 because the outer mapping did not ask for
    // an immediate upload.
    EXPECT_EQ(buffer->calls, (Calls{"subDataImpl 4 8 flags=0"}));
    buffer->bind(EBBF_DRAW, 0);
    EXPECT_EQ(buffer->calls, (Calls{"subDataImpl 4 8 flags=0", "bindImpl 6", "upload 4 8"}));
    EXPECT_EQ(buffer->gpuBytes[6], 'x');
    EXPECT_EQ(buffer->gpuBytes[7], 'y');
}

TEST_F(BufferTest, AReadMappingUploadsNothing) {
    auto buffer = bound(16);
    // The flag has no effect on a read mapping: neither the unmap nor the bind has anything to
    // send.
    ASSERT_NE(buffer->map(EBMA_READ, 0, 16, EBMF_IMMEDIATE_UPLOAD), nullptr);
    buffer->unmap();
    buffer->bind(EBBF_DRAW, 0);
    EXPECT_TRUE(buffer->calls.empty()); // the bind found nothing dirty
}

TEST_F(BufferTest, ImmediateUploadWritesAtUnmapOtherwiseAtTheNextBind) {
    auto immediate = bound(8);
    write(immediate->map(EBMA_WRITE, 2, 3, EBMF_IMMEDIATE_UPLOAD), "abc");
    immediate->unmap();
    // flags=4 in the log marks an immediate write; a deferred one shows flags=0.
    EXPECT_EQ(immediate->calls, (Calls{"subDataImpl 2 3 flags=4"}));
    EXPECT_EQ(immediate->gpuBytes, (std::vector<uint8_t>{0, 1, 'a', 'b', 'c', 5, 6, 7}));

    auto deferred = bound(8);
    write(deferred->map(EBMA_READ_WRITE, 2, 3, 0), "abc");
    deferred->unmap();
    // The client copy already holds abc, but the GPU copy keeps the old bytes until the bind.
    EXPECT_EQ(deferred->gpuBytes, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_NE(deferred->getStateBits() & EBS_CONTENT_DIRTY, 0);
    deferred->bind(EBBF_DRAW, 0);
    EXPECT_EQ(deferred->calls, (Calls{"subDataImpl 2 3 flags=0", "bindImpl 6", "upload 2 3"}));
    EXPECT_EQ(deferred->gpuBytes, (std::vector<uint8_t>{0, 1, 'a', 'b', 'c', 5, 6, 7}));
}

TEST_F(BufferTest, ADriverMappingGoesThroughTheDriverAndUploadsNothingMore) {
    // Set before the buffer is created, because dropping the client data of a usage that needs
    // access depends on what the driver can map.
    driver.setCapability(EVDC_MAP_BUFFERS, true);
    auto buffer = withBytes(8);
    buffer->mapsGpuObject = true;
    buffer->bind(EBBF_DROP_CLIENT_DATA | EBBF_WAIT, 0); // the client copy goes after the upload
    // Without client memory the mapping has to go to the driver; with it, map would return the
    // client copy.
    ASSERT_EQ(buffer->getClientData(), nullptr);
    buffer->calls.clear();
    write(buffer->map(EBMA_WRITE, 4, 2, 0), "zz");
    EXPECT_NE(buffer->getStateBits() & EBS_DRIVER_MAPPED, 0);
    buffer->unmap();
    // The write went straight into the GPU object, so there is no subDataImpl call after the
    // unmap.
    EXPECT_EQ(buffer->calls, (Calls{"mapImpl 4 2", "unmapImpl"}));
    EXPECT_EQ(buffer->getStateBits() & EBS_DRIVER_MAPPED, 0);
    EXPECT_EQ(buffer->gpuBytes[4], 'z');
}

TEST_F(BufferTest, MappingABufferWithNeitherCopyGivesNull) {
    // No client data is given and no bind has created a GPU object, so there is nothing to map.
    auto buffer = make(EBU_STATIC, 8);
    EXPECT_EQ(buffer->map(EBMA_WRITE, 0, 8, 0), nullptr);
    EXPECT_FALSE(buffer->isMapped());
    buffer->unmap(); // not mapped: only the fields are cleared
    EXPECT_TRUE(buffer->calls.empty());
}

TEST_F(BufferTest, MappingsNestAtMostThirtyOneDeep) {
    auto buffer = withBytes(4);
    for (int depth = 0; depth < 31; ++depth)
        ASSERT_NE(buffer->map(EBMA_WRITE, 0, 4, 0), nullptr) << depth;
    // The refused map adds no level: 31 unmaps are enough to release the buffer, and after 30 it
    // is still mapped.
    EXPECT_EQ(buffer->map(EBMA_WRITE, 0, 4, 0), nullptr);
    for (int depth = 0; depth < 30; ++depth)
        buffer->unmap();
    EXPECT_TRUE(buffer->isMapped());
    buffer->unmap();
    EXPECT_FALSE(buffer->isMapped());
}

TEST_F(BufferTest, NullClientDataForAWritableUsageGetsAForcedBlockWhenTheDriverCannotMap) {
    testsupport::CapturingLogger logger;
    auto buffer = make(EBU_STATIC | EBU_WRITE, 0);
    // A writable buffer must keep some memory to write to. With no driver mapping available, a
    // null pointer leads to a block of 64 bytes that the buffer owns.
    buffer->resetClientData(64, nullptr, false, false);
    ASSERT_EQ(logger.entries.size(), 1u);
    EXPECT_EQ(logger.entries[0].level, ELL_ERROR);
    EXPECT_EQ(logger.entries[0].text,
              "can not assign null client data to buffer with usage Static (W) because "
              "driver does not support mapping buffers; forced allocation of client data");
    EXPECT_NE(buffer->getClientData(), nullptr);
    EXPECT_EQ(buffer->getSize(), 64u);
    EXPECT_NE(buffer->getStateBits() & EBS_OWNS_CLIENT_DATA, 0);

    // Static without the write bit needs no host access, so null is accepted and nothing is
    // logged.
    auto plain = withBytes(64, EBU_STATIC);
    plain->resetClientData(64, nullptr, false, false);
    EXPECT_EQ(plain->getClientData(), nullptr);

    // With driver mapping, writes can go to the GPU object, so even the writable usage may do
    // without client data.
    driver.setCapability(EVDC_MAP_BUFFERS, true);
    auto mappable = make(EBU_STATIC | EBU_WRITE, 0);
    mappable->resetClientData(64, nullptr, false, false);
    EXPECT_EQ(mappable->getClientData(), nullptr);
    EXPECT_EQ(logger.entries.size(), 1u);

    // Reading needs the second capability as well.
    auto readable = make(EBU_STATIC | EBU_READ, 0);
    readable->resetClientData(64, nullptr, false, false);
    EXPECT_NE(readable->getClientData(), nullptr);
    driver.setCapability(EVDC_MAP_BUFFERS_FOR_READING, true);
    // The same buffer can drop its forced block once the driver is also able to map for reading.
    readable->resetClientData(64, nullptr, false, false);
    EXPECT_EQ(readable->getClientData(), nullptr);
    // One entry from the first buffer and one from the readable one; the calls that accepted null
    // added none.
    EXPECT_EQ(logger.entries.size(), 2u);
}

TEST_F(BufferTest, TheForcedBlockDependsOnWhatTheBufferHeld) {
    struct Case {
        bool gpu;
        bool borrowed;
        uint32_t newSize;
        const char* outcome;
    };
    // With an equal size the old bytes survive: an owned block is kept as it is, a borrowed one is
    // copied. Going from 16 to 32 bytes always brings a new block, and the message mentions lost
    // content when a GPU object exists.
    const Case cases[] = {
        {false, false, 16, "current data kept"},
        {false, true, 16, "created a copy of current client data for safety"},
        {false, false, 32, "created new client data due to size difference"},
        {true, false, 32, "created new client data due to size difference, host content lost"},
    };
    // The first byte is 9 and the rest are 0. The array is declared outside the loop so that it
    // outlives each buffer that borrows it.
    uint8_t borrowed[16] = {9};
    for (const Case& c : cases) {
        // A new logger for each case keeps the expected count at one.
        testsupport::CapturingLogger logger;
        boost::intrusive_ptr<ClientMemoryBuffer> buffer =
            c.borrowed
                ? static_cast<ClientMemoryBuffer*>(
                      driver.createBuffer(EBT_INDEX, EBU_DYNAMIC | EBU_READ, 16, borrowed, false).get())
                : withBytes(16, EBU_DYNAMIC | EBU_READ);
        if (c.gpu) buffer->bind(EBBF_DRAW, 0);
        void* before = buffer->getClientData();
        buffer->resetClientData(c.newSize, nullptr, false, false);
        ASSERT_EQ(logger.entries.size(), 1u) << c.outcome;
        EXPECT_EQ(logger.entries[0].text, std::string("can not assign null client data to buffer with usage "
                                                      "Dynamic (R) because driver does not support mapping "
                                                      "buffers in read mode; ") +
                                              c.outcome);
        // Compares two truth values: the pointer may stay the same in the "current data kept" case
        // and must change in the other three.
        EXPECT_EQ(buffer->getClientData() == before, std::string(c.outcome) == "current data kept")
            << c.outcome;
        EXPECT_NE(buffer->getStateBits() & EBS_OWNS_CLIENT_DATA, 0) << c.outcome;
        if (c.borrowed) {
            // The forced copy took over the borrowed content and not just its size.
            EXPECT_EQ(static_cast<uint8_t*>(buffer->getClientData())[0], 9);
        }
    }
    EXPECT_EQ(borrowed[0], 9);
}

TEST_F(BufferTest, ReplacingTheClientDataMarksWhatTheUploadMustDo) {
    auto buffer = bound(16);
    // Passing the buffer its own pointer at the same size counts as no change, so there is nothing
    // to upload.
    buffer->resetClientData(16, buffer->getClientData(), true, false);
    EXPECT_EQ(buffer->getStateBits() & kDirtyAndStale, 0);

    buffer->resetClientData(16, new uint8_t[16](), true, false);
    // New bytes of the same size fit the existing GPU storage, so the content is dirty but the
    // storage is not stale.
    EXPECT_EQ(buffer->getStateBits() & kDirtyAndStale, EBS_CONTENT_DIRTY);
    // Binding clears both bits, so the next step starts from a buffer that is in step again.
    buffer->bind(EBBF_DRAW, 0);

    // Growing from 16 to 24 bytes no longer fits the storage, which sets the stale bit as well.
    buffer->resetClientData(24, new uint8_t[24](), true, false);
    EXPECT_EQ(buffer->getStateBits() & kDirtyAndStale, kDirtyAndStale);
    buffer->bind(EBBF_DRAW, 0);

    // The size stays at 24; the last argument alone makes the storage stale.
    buffer->resetClientData(24, new uint8_t[24](), true, true); // a forced reallocation
    EXPECT_EQ(buffer->getStateBits() & kDirtyAndStale, kDirtyAndStale);
}

TEST_F(BufferTest, DroppingTheClientDataReleasesTheGpuObject) {
    auto buffer = bound(16);
    // Size 0 with null empties the buffer altogether, unlike null with a real size, which may
    // leave the GPU object in place.
    buffer->resetClientData(0, nullptr, false, false);
    EXPECT_EQ(buffer->getClientData(), nullptr);
    EXPECT_EQ(buffer->getSize(), 0u);
    EXPECT_FALSE(buffer->hasGpuObject());
    EXPECT_EQ(buffer->calls, (Calls{"unbindImpl"}));
    // An empty buffer still reports ownership and dirty content, but its storage is not stale.
    EXPECT_EQ(buffer->getStateBits() & (EBS_OWNS_CLIENT_DATA | kDirtyAndStale),
              EBS_OWNS_CLIENT_DATA | EBS_CONTENT_DIRTY);
}

TEST_F(BufferTest, ACleanBoundBufferIsNotBoundAgain) {
    auto buffer = bound(16);
    buffer->bind(EBBF_DRAW, 0);
    EXPECT_TRUE(buffer->calls.empty());
    // No extra bits are passed, yet this is enough for the next bind to upload all 16 bytes.
    buffer->markDirty(0);
    buffer->bind(EBBF_DRAW, 0);
    EXPECT_EQ(buffer->calls, (Calls{"bindImpl 6", "upload 0 16"}));
}

TEST_F(BufferTest, BindingWithoutClientDataForcesACopyWhereTheUsageNeedsOne) {
    testsupport::CapturingLogger logger;
    // A size of 8 but no bytes: the writable usage needs client memory, so the bind itself has to
    // create it. This is logged as a warning, whereas passing null to resetClientData is an error.
    auto buffer = make(EBU_STATIC | EBU_WRITE, 8);
    buffer->bind(EBBF_DRAW, 0);
    EXPECT_NE(buffer->getClientData(), nullptr);
    ASSERT_EQ(logger.entries.size(), 1u);
    EXPECT_EQ(logger.entries[0].level, ELL_WARNING);
    EXPECT_EQ(logger.entries[0].text, "binding buffer with usage Static (W) with no client data forced "
                                      "reallocation of client data because driver does not support mapping "
                                      "buffers");
}

TEST_F(BufferTest, ChangingTheAccessToReadingForcesACopyAndSaysWhatWasLost) {
    testsupport::CapturingLogger logger;
    // Mapping for writing is now possible but mapping for reading is not, so adding the read bit
    // is what calls for client memory.
    driver.setCapability(EVDC_MAP_BUFFERS, true);
    auto loose = make(EBU_STATIC, 8);
    loose->setUsage(EBU_STATIC | EBU_READ);
    auto held = withBytes(8);
    // After this bind the bytes exist in the GPU object alone, which is the difference from the
    // loose buffer above.
    held->bind(EBBF_DROP_CLIENT_DATA, 0);
    ASSERT_EQ(held->getClientData(), nullptr);
    held->setUsage(EBU_STATIC | EBU_READ);
    const std::string start =
        "changing buffer usage from Static to Static (R) forced reallocation of client data "
        "because driver does not support mapping buffers in read mode";
    ASSERT_EQ(logger.entries.size(), 2u);
    EXPECT_EQ(logger.entries[0].text, start);
    // The new client block does not get the bytes back from the GPU object, and the suffix says
    // so. The first buffer held nothing and gets the plain message.
    EXPECT_EQ(logger.entries[1].text, start + "; host copy content is lost");
    EXPECT_EQ(logger.entries[1].level, ELL_WARNING);
    EXPECT_NE(held->getClientData(), nullptr);
    EXPECT_TRUE(held->hasGpuObject()); // the base usage stayed
    EXPECT_EQ(held->getUsage(), EBU_STATIC | EBU_READ);
}

TEST_F(BufferTest, ANewBaseUsageReleasesTheGpuObject) {
    auto buffer = bound(8);
    // Going from Static to Dynamic changes the base usage, not just the access bits, so the GPU
    // object goes and the next bind must both allocate and upload.
    buffer->setUsage(EBU_DYNAMIC | EBU_WRITE);
    EXPECT_FALSE(buffer->hasGpuObject());
    EXPECT_EQ(buffer->getStateBits() & kDirtyAndStale, kDirtyAndStale);
    EXPECT_EQ(buffer->getUsage(), EBU_DYNAMIC | EBU_WRITE);
    EXPECT_EQ(buffer->calls, (Calls{"unbindImpl"}));
}

TEST_F(BufferTest, ABufferWithoutGpuSideNeverGetsUploadBits) {
    uint8_t borrowed[8] = {};
    auto buffer = make(EBU_NONE | EBU_READ, 8, new uint8_t[8]());
    // The steps run in order on one buffer, each starting from what the previous one left; the
    // empty first step checks the state after creation. The lambdas capture nothing, so that they
    // convert to plain function pointers, and receive the borrowed block as an argument.
    const std::vector<void (*)(IBuffer&, uint8_t*)> steps = {
        [](IBuffer& b, uint8_t*) {},
        [](IBuffer& b, uint8_t* other) { b.resetClientData(8, other, false, true); },
        [](IBuffer& b, uint8_t*) { b.resetClientData(12, new uint8_t[12](), true, false); },
        [](IBuffer& b, uint8_t*) { b.markDirty(EBS_CONTENT_DIRTY | EBS_STORAGE_STALE); },
        [](IBuffer& b, uint8_t*) { b.subData(0, 2, "ab", 0, 0); },
        [](IBuffer& b, uint8_t*) {
            // On an ordinary buffer, this write mapping would set the dirty bit at the unmap.
            b.map(EBMA_WRITE, 0, 4, 0);
            b.unmap();
        },
        [](IBuffer& b, uint8_t*) { b.setUsage(EBU_NONE | EBU_WRITE); },
        [](IBuffer& b, uint8_t*) { b.bind(EBBF_DRAW, 0); },
        [](IBuffer& b, uint8_t*) { b.resetClientData(0, nullptr, true, true); },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i](*buffer, borrowed);
        EXPECT_EQ(buffer->getStateBits() & kDirtyAndStale, 0) << "step " << i;
    }
    EXPECT_TRUE(buffer->calls.empty()); // bind did nothing
}

TEST_F(BufferTest, WritingBeforeAnyBindReachesTheFirstUpload) {
    auto buffer = make(EBU_STATIC, 8);
    // There is neither client data nor a GPU object yet, so the write creates an owned block to
    // hold the bytes.
    buffer->subData(2, 3, "abc", 0, 0);
    EXPECT_NE(buffer->getStateBits() & EBS_OWNS_CLIENT_DATA, 0);
    buffer->bind(EBBF_DRAW, 0);
    // The first upload covers all 8 bytes and not just the 3 written, since the storage is new.
    EXPECT_EQ(buffer->calls, (Calls{"bindImpl 6", "allocate 8", "upload 0 8"}));
    EXPECT_EQ(buffer->gpuBytes, (std::vector<uint8_t>{0, 0, 'a', 'b', 'c', 0, 0, 0}));
}

TEST_F(BufferTest, SubDataWritesTheHostCopyAndDefersTheGpuWriteUnlessImmediate) {
    auto buffer = bound(8);
    buffer->subData(1, 2, "pq", 0, 0);
    buffer->subData(5, 1, "r", kSubDataImmediate, 0);
    EXPECT_EQ(buffer->bytes(), (std::vector<uint8_t>{0, 'p', 'q', 3, 4, 'r', 6, 7}));
    // Byte 5 was immediate and is already there, while bytes 1 and 2 still hold the old values.
    EXPECT_EQ(buffer->gpuBytes, (std::vector<uint8_t>{0, 1, 2, 3, 4, 'r', 6, 7}));
    buffer->bind(EBBF_DRAW, 0);
    EXPECT_EQ(buffer->gpuBytes, buffer->bytes());
    // The bind uploads the deferred range alone; the byte written at once is not sent again.
    EXPECT_EQ(buffer->calls,
              (Calls{"subDataImpl 1 2 flags=0", "subDataImpl 5 1 flags=4", "bindImpl 6", "upload 1 2"}));

    // Without a host copy the driver has to take the bytes at once.
    buffer->resetClientData(8, nullptr, false, false);
    ASSERT_TRUE(buffer->hasGpuObject());
    buffer->calls.clear();
    buffer->subData(0, 1, "s", 0, 0);
    // The call asked for no immediate write, yet the log shows flags=4: without a client copy
    // there is nowhere to keep the bytes until a bind.
    EXPECT_EQ(buffer->calls, (Calls{"subDataImpl 0 1 flags=4"}));
    EXPECT_EQ(buffer->gpuBytes[0], 's');
}

TEST_F(BufferTest, OwnClientDataIsACopyOfBorrowedData) {
    uint8_t borrowed[4] = {1, 2, 3, 4};
    {
        boost::intrusive_ptr<IBuffer> buffer =
            driver.createBuffer(EBT_VERTEX, EBU_STATIC, 4, borrowed, false);
        EXPECT_EQ(buffer->getStateBits() & EBS_OWNS_CLIENT_DATA, 0);
        const uint8_t before = buffer->getStateBits();
        EXPECT_TRUE(buffer->ensureOwnClientData());
        EXPECT_NE(buffer->getClientData(), borrowed);
        EXPECT_EQ(std::memcmp(buffer->getClientData(), borrowed, 4), 0);
        // Taking a copy adds the ownership bit and leaves the other state bits as they were.
        EXPECT_EQ(buffer->getStateBits(), before | EBS_OWNS_CLIENT_DATA);
        // The result tells whether a copy was made; a buffer that already owns its data has
        // nothing to do.
        EXPECT_FALSE(buffer->ensureOwnClientData());
    }
    {
        boost::intrusive_ptr<IBuffer> buffer =
            driver.createBuffer(EBT_VERTEX, EBU_STATIC, 4, borrowed, false);
        // The buffer maps the borrowed array itself, so the write lands in the caller's memory.
        static_cast<uint8_t*>(buffer->map(EBMA_WRITE, 0, 4, 0))[0] = 7;
        buffer->unmap();
    }
    // Destroying a buffer leaves borrowed data alone.
    EXPECT_EQ(borrowed[0], 7);
    EXPECT_EQ(borrowed[3], 4);
}

TEST_F(BufferTest, AScopedMappingMovesOnlyToAnotherBuffer) {
    auto first = bound(8);
    auto second = bound(8);
    {
        CScopedBufferMapping mapping(first.get(), EBMF_IMMEDIATE_UPLOAD, EBMA_WRITE);
        ASSERT_EQ(mapping.data(), first->getClientData());
        // The other flags and mode are ignored too: the mapping stays a write with immediate
        // upload, as the call logged after the move shows.
        mapping.reset(first.get(), 0, EBMA_READ); // the same buffer: nothing happens
        EXPECT_TRUE(first->isMapped());
        EXPECT_TRUE(first->calls.empty());
        // Moving on unmaps the first buffer, which uploads its 8 bytes at once, and then maps the
        // second for reading.
        mapping.reset(second.get(), 0, EBMA_READ);
        EXPECT_EQ(first->calls, (Calls{"subDataImpl 0 8 flags=4"}));
        EXPECT_EQ(mapping.data(), second->getClientData());
        // One reference belongs to the test and one to the mapping, which has given up its
        // reference to the first buffer.
        EXPECT_EQ(second->getReferenceCount(), 2);
        EXPECT_EQ(first->getReferenceCount(), 1);
    }
    // Leaving the scope unmapped the second buffer and dropped the reference; as a read mapping it
    // uploaded nothing.
    EXPECT_FALSE(second->isMapped());
    EXPECT_EQ(second->getReferenceCount(), 1);
    EXPECT_TRUE(second->calls.empty());
}

TEST(BufferUsageNamesTest, ThirtyTwoNamesAndUnknown) {
    struct Case {
        uint32_t usage;
        const char* name;
    };
    // The access bits add a suffix to the base name. Values up to 31 without a meaning, such as 5,
    // give an empty string, and 32 and above give "unknown".
    const Case cases[] = {{EBU_STATIC, "Static"},
                          {EBU_NONE, "None"},
                          {5, ""},
                          {EBU_SYSTEM | EBU_READ, "System (R)"},
                          {EBU_STATIC | EBU_WRITE, "Static (W)"},
                          {EBU_STREAM | EBU_READ | EBU_WRITE, "Stream (R,W)"},
                          {EBU_NONE | EBU_READ | EBU_WRITE, "None (R,W)"},
                          {31, ""},
                          {255, "unknown"},
                          {32, "unknown"}};
    for (const Case& c : cases)
        EXPECT_STREQ(getBufferUsageName(c.usage), c.name) << c.usage;
    const char* const* names = getUsageNames();
    // A null pointer follows the 32 names, at indices 0 to 31, so the table can be walked without
    // knowing its length.
    EXPECT_EQ(names[32], nullptr);
}

} // namespace
