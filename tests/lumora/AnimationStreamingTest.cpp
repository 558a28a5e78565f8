/*
 * Writes small animation model files, opens them and asks the shared streaming manager for the
 * block that covers a given time. A test builds a database source from segments, turns it into an
 * image, opens it with open() and passes the result of request() to getBlock. The holder pointer
 * given to getBlock keeps its block from one call to the next, and releaseBlock gives it back;
 * tests that expect a block count of zero release first. Results are read from the block, its
 * links to its neighbours, the cache counters and the captured log.
 */
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/animation/AnimationLibraryRecords.h"
#include "lumora/collada/AnimationBlock.h"
#include "lumora/collada/AnimationStreamingManager.h"
#include "lumora/scene/MeshRecords.h"
#include "support/AnimationSegmentWriter.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;
using lumoratest::ModelFileTest;
using testsupport::bytesOf;

constexpr int kCacheLevel = 2;
constexpr int kAnimationStreamingErrorLevel = 3;
constexpr const char* kCacheMessage = "AnimationStreamingManager : Memory usage exceed maximum cache size";
// Equals three times kMegabyte, so three padded segments fill the cache exactly and a fourth takes
// it over the limit.
constexpr int32_t kGameCacheSize = 0x300000;
constexpr uint32_t kMegabyte = 0x100000;
constexpr uint32_t kSegmentHeader = 4 + 2 * 8; // buffer count and two buffer records

// The two buffers of a segment whose one position animation has a key at its start and end; the
// value buffer is padded so that the segment data has `dataSize` bytes when given.
std::vector<std::string> segmentBuffers(int32_t start, int32_t end, uint32_t dataSize = 0) {
    std::vector<std::string> buffers = testsupport::positionKeyBuffers(start, end);
    // For a dataSize of 1048576 and an 8-byte key buffer, the value buffer grows to 1048576 - 20 -
    // 8 = 1048548 bytes. The arithmetic is unsigned, so dataSize must be at least the header plus
    // the key buffer; a size too small for the values would cut them off.
    if (dataSize) buffers[1].resize(dataSize - kSegmentHeader - buffers[0].size(), '\0');
    return buffers;
}

bdae::SSegmentSource segment(int32_t start, int32_t end, uint32_t dataSize = 0) {
    bdae::SSegmentSource source;
    source.start = start;
    source.end = end;
    // The writer also fills in relocationCount. The block starts with that many 4-byte entries and
    // the segment data follows them, which is how the damage cases below find the buffer count.
    source.block =
        testsupport::animationSegmentBlock(segmentBuffers(start, end, dataSize), source.relocationCount);
    return source;
}

bdae::SDatabaseSource clipSource(std::vector<bdae::SSegmentSource> segments, int32_t end) {
    return testsupport::streamedPositionClip(std::move(segments), end);
}

class AnimationStreamingTest : public ModelFileTest {
protected:
    // A request holds pointers to both members, so a clip has to stay alive and in place for as
    // long as a request made from it is used.
    struct SClip {
        CColladaDatabase database;
        SLibraryRecords records;
    };

    // The file must be written before the database is constructed from the same name. A failed
    // assertion leaves only this helper, before the records are read; the calling test goes on.
    void open(SClip& clip, const std::string& name, const std::string& image) {
        writeModel(name, image);
        clip.database = CColladaDatabase(name.c_str());
        ASSERT_TRUE(clip.database);
        readLibraryRecords(clip.database, clip.records);
    }

    SAnimationBlockRequest request(const SClip& clip, float time) const {
        SAnimationBlockRequest request;
        request.library = &clip.database;
        request.animations = &clip.records.animations;
        // The time is clamped to the clip before it reaches the manager: in a clip from 0 to 1000,
        // -5 becomes 0 and 5000 becomes 1000.
        request.time = CAnimationStreamingManager::requestTime(
            time, CAnimationStreamingManager::defaultClip(clip.database));
        return request;
    }

    // Matches the level exactly and the text as a substring, over everything logged so far. A test
    // that wants only the messages of one step takes the count before it, or clears the entries
    // first.
    size_t count(int level, const char* text) const {
        size_t found = 0;
        for (const auto& entry : logger_->entries)
            if (entry.level == level && entry.text.find(text) != std::string::npos) ++found;
        return found;
    }

    // Makes the first segment's data size reach past the end of the file.
    static void growSegmentData(std::string& image) {
        // The image is loaded once from memory just to find where the size field lies; the patch
        // goes into the string, not into the loaded copy.
        const boost::intrusive_ptr<CResFile> probe = lumoratest::loadImageInMemory(image);
        const SResRecord data = CColladaDatabase(probe).findStreamedSegment(0).at(dbrecord::kSegmentData);
        // The distance from the file's base address is also the offset in the image, since the
        // probe was loaded from those same bytes.
        const uint32_t field =
            probe->referenceTo(data, SResRecord::kImageBlock) - probe->getBase() + meshrecord::kBlockDataSize;
        // Eight more bytes pass the end of the file only if fewer than eight follow the segment
        // data. The one caller uses a clip with a single segment.
        const uint32_t size = data.u32(meshrecord::kBlockDataSize) + 8;
        std::memcpy(&image[field], &size, sizeof(size));
    }

    CAnimationStreamingManager& streaming() { return *CAnimationStreamingManager::getInstance(); }
};

// Plays 91 frames at 30 per second, from 0 to 3000 ms. Frame 45 falls exactly on 1500, where both
// segments' bounds match; by frame 46, at 1533.3, the holder must have moved to the second one.
TEST_F(AnimationStreamingTest, PlaybackFindsTheNextSegmentLoadedBeforeItCrosses) {
    SClip clip;
    open(clip, "two.bdae", bdae::databaseImage(clipSource({segment(0, 1500), segment(1500, 3000)}, 3000)));
    CAnimationBlock* holder = nullptr;
    CAnimationBlock* expectedNext = nullptr;
    std::vector<int32_t> starts;
    for (int frame = 0; frame <= 90; ++frame) {
        const float time = frame * 1000.0f / 30.0f;
        CAnimationBlock* before = holder;
        streaming().getBlock(request(clip, time), holder);
        ASSERT_NE(holder, nullptr);
        // The holder changes only when play enters another segment. The first block has no
        // predecessor to compare with, so the check against expectedNext starts with the second.
        if (holder != before) {
            if (before) {
                // The block handed out must be the very object that was linked as next before the
                // crossing, not a fresh one for the same segment.
                EXPECT_EQ(holder, expectedNext) << "at " << time;
            }
            starts.push_back(holder->getSegmentStart());
            ASSERT_NE(holder->getNext(), nullptr);
            expectedNext = holder->getNext();
        }
        EXPECT_LE(holder->getSegmentStart(), static_cast<int32_t>(time));
        EXPECT_GE(holder->getSegmentEnd(), static_cast<int32_t>(time));
        const SAnimationData* data = holder->getSegmentData();
        ASSERT_EQ(data->BufferCount, 2u);
        int32_t firstKey = -1;
        // segment() puts the first key at the segment's start, so reading it back shows that the
        // data belongs to this block. The initial -1 matches neither start.
        std::memcpy(&firstKey, data->Buffers[0].Data, sizeof(firstKey));
        EXPECT_EQ(firstKey, holder->getSegmentStart());
    }
    // Two entries mean exactly one crossing: the final frame at 3000 stays in the second segment
    // and does not wrap.
    EXPECT_EQ(starts, (std::vector<int32_t>{0, 1500}));
    EXPECT_EQ(holder->getNext()->getSegmentStart(), 0); // the clip wraps to its first segment
    streaming().releaseBlock(holder);
    EXPECT_EQ(streaming().getBlockCount(), 0u);
}

TEST_F(AnimationStreamingTest, AOneSegmentClipIsItsOwnNextAndClampsTimes) {
    SClip clip;
    open(clip, "one.bdae", bdae::databaseImage(clipSource({segment(0, 1000)}, 1000)));
    CAnimationBlock* holder = nullptr;
    streaming().getBlock(request(clip, -5.0f), holder);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(request(clip, -5.0f).time, 0u);
    EXPECT_EQ(request(clip, 5000.0f).time, 1000u);
    EXPECT_EQ(holder->getNext(), holder);
    EXPECT_EQ(streaming().getBlockCount(), 1u);
    CAnimationBlock* second = nullptr;
    streaming().getBlock(request(clip, 999.0f), second);
    // A second holder for the same segment gets the same block, so the block count stays at one
    // however many holders there are.
    EXPECT_EQ(second, holder); // shared
    // Two of the three references are holder and second. The remaining one does not keep the block
    // alive: once both are released, the block count is zero.
    EXPECT_EQ(holder->getReferenceCount(), 3);
    streaming().releaseBlock(second);
    streaming().releaseBlock(holder);
    EXPECT_EQ(streaming().getBlockCount(), 0u);
}

// Segment data embedded in the image is read where it lies: no file read, nothing in the cache.
TEST_F(AnimationStreamingTest, SegmentDataEmbeddedInTheImageIsReadInPlace) {
    SClip clip;
    bdae::SSegmentSource embedded = segment(0, 500);
    embedded.embedded = true;
    open(clip, "embedded.bdae", bdae::databaseImage(clipSource({embedded, segment(500, 1000)}, 1000)));
    CAnimationBlock* holder = nullptr;
    streaming().getBlock(request(clip, 250.0f), holder);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getSegmentStart(), 0);
    const SAnimationData* data = holder->getSegmentData();
    ASSERT_EQ(data->BufferCount, 2u);
    ASSERT_EQ(data->Buffers[0].ByteSize, 2 * sizeof(int32_t));
    int32_t keys[2] = {-1, -1};
    std::memcpy(keys, data->Buffers[0].Data, sizeof(keys));
    EXPECT_EQ(keys[0], 0);
    EXPECT_EQ(keys[1], 500);
    ASSERT_EQ(data->Buffers[1].ByteSize, 6 * sizeof(float));
    float last = 0;
    // Two keys of three floats make 24 bytes, and offset 20 is the last component of the second
    // key's position.
    std::memcpy(&last, static_cast<const uint8_t*>(data->Buffers[1].Data) + 5 * sizeof(float), sizeof(last));
    EXPECT_EQ(last, 1.0f);
    // Its neighbour is streamed as usual and linked after it; only that one is cached.
    ASSERT_NE(holder->getNext(), nullptr);
    EXPECT_EQ(holder->getNext()->getSegmentStart(), 500);
    // Passing the filled holder back moves it to the block for 750 ms. The old block's reference
    // is given up on the way, as the single release at the end leaves no blocks.
    streaming().getBlock(request(clip, 750.0f), holder);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getSegmentStart(), 500);
    ASSERT_NE(holder->getNext(), nullptr);
    EXPECT_EQ(holder->getNext()->getSegmentStart(), 0) << "play wraps to the embedded segment";
    streaming().releaseBlock(holder);
    EXPECT_EQ(streaming().getBlockCount(), 0u);
}

TEST_F(AnimationStreamingTest, ClipStartBlockForANegativeTimeOfALaterClipStart) {
    SClip clip;
    bdae::SDatabaseSource source = clipSource({segment(0, 500), segment(500, 1000)}, 1000);
    // The clip now starts inside the first segment, so -5 is clamped to 200 and not to 0, and 200
    // still falls in the segment from 0 to 500.
    source.animationStart = 200;
    open(clip, "late.bdae", bdae::databaseImage(source));
    CAnimationBlock* holder = nullptr;
    streaming().getBlock(request(clip, -5.0f), holder);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getSegmentStart(), 0);
    EXPECT_EQ(request(clip, -5.0f).time, 200u);
    streaming().releaseBlock(holder);
}

TEST_F(AnimationStreamingTest, AFullCacheStillTakesSegmentsAndSaysSo) {
    std::vector<bdae::SSegmentSource> segments;
    for (int32_t i = 0; i < 5; ++i)
        segments.push_back(segment(1000 * i, 1000 * (i + 1), kMegabyte));
    SClip clip;
    open(clip, "big.bdae", bdae::databaseImage(clipSource(segments, 5000)));
    streaming().setMaxCacheSize(kGameCacheSize);
    CAnimationBlock* first = nullptr;
    CAnimationBlock* second = nullptr;
    CAnimationBlock* third = nullptr;
    streaming().getBlock(request(clip, 500), first); // segments 0 and its next, 1
    EXPECT_EQ(streaming().getCacheSize(), static_cast<int32_t>(2 * kMegabyte));
    streaming().getBlock(request(clip, 2500), second); // 2 reaches the limit, 3 passes it
    EXPECT_EQ(streaming().getCacheSize(), static_cast<int32_t>(4 * kMegabyte));
    // One message for two added segments: the third brings the size to 3 MiB, equal to the limit,
    // which is not reported; the fourth brings it to 4 MiB, which is.
    EXPECT_EQ(count(kCacheLevel, kCacheMessage), 1u);
    streaming().getBlock(request(clip, 4500), third); // already above: before and after adding
    // 4500 lies in the last segment, whose next wraps to segment 0. That one is cached already, so
    // a single entry is added and the total is five.
    EXPECT_EQ(streaming().getCacheEntryCount(), 5u);
    EXPECT_EQ(count(kCacheLevel, kCacheMessage), 3u);
    // Released segments become evictable: the next trim brings the cache down to its limit.
    streaming().releaseBlock(third);
    streaming().releaseBlock(second);
    // first is still held here. Its segment and the next one take 2 MiB, so the trim can get under
    // 3 MiB by evicting only what the other two holders released.
    streaming().trimCache();
    EXPECT_LE(streaming().getCacheSize(), kGameCacheSize);
    streaming().releaseBlock(first);
    // Assigning an empty database lets go of the file, and the entries it still had in the cache
    // go with it.
    clip.database = CColladaDatabase();
    EXPECT_EQ(streaming().getCacheSize(), 0);
}

TEST_F(AnimationStreamingTest, ForgettingADatabaseLowersTheCacheSize) {
    SClip clip;
    open(clip, "gone.bdae", bdae::databaseImage(clipSource({segment(0, 500), segment(500, 1000)}, 1000)));
    streaming().setMaxCacheSize(kGameCacheSize);
    CAnimationBlock* holder = nullptr;
    streaming().getBlock(request(clip, 0), holder);
    streaming().releaseBlock(holder);
    // Releasing the block leaves its segment data cached, so the size is above zero until the file
    // is unregistered.
    const int32_t cached = streaming().getCacheSize();
    EXPECT_GT(cached, 0);
    streaming().unregisterDatabase(clip.database.getResFile());
    EXPECT_EQ(streaming().getCacheSize(), 0);
    EXPECT_EQ(streaming().getCacheEntryCount(), 0u);
}

TEST_F(AnimationStreamingTest, MaximumZeroCachesNothing) {
    SClip clip;
    // No maximum is set in this test, so it rests on the one in force when a test begins.
    open(clip, "zero.bdae", bdae::databaseImage(clipSource({segment(0, 1000)}, 1000)));
    CAnimationBlock* holder = nullptr;
    streaming().getBlock(request(clip, 0), holder);
    EXPECT_EQ(streaming().getCacheEntryCount(), 0u);
    streaming().releaseBlock(holder);
    // With nothing cached, the block alone kept the streamed data in use, so releasing it must
    // bring the file's reference count for that data back to zero.
    EXPECT_EQ(clip.database.getResFile()->getStreamedBlockReferences(
                  clip.database.findStreamedSegment(0).at(dbrecord::kSegmentData)),
              0);
}

// Damaged segment data gives no block, logged as an error, and no crash.
TEST_F(AnimationStreamingTest, DamagedSegmentsGiveNoBlock) {
    // apply edits the source before the image is written. sizePastTheFile marks the damage that
    // has to be made in the finished image, and its apply does nothing.
    struct SDamage {
        const char* what;
        void (*apply)(bdae::SDatabaseSource&);
        bool sizePastTheFile;
    };
    // Each case must fail with a logged error before a block is handed out. Output buffer 5, for
    // example, is out of range because a segment here has only buffers 0 and 1.
    const SDamage damages[] = {
        {"data size past the file", [](bdae::SDatabaseSource&) {}, true},
        {"relocation entry outside the data",
         [](bdae::SDatabaseSource& source) { std::memset(&source.segments[0].block[0], 0x7F, 4); }, false},
        {"buffer index outside", [](bdae::SDatabaseSource& source) { source.animations[0].outputBuffer = 5; },
         false},
        {"huge buffer count",
         [](bdae::SDatabaseSource& source) {
             bdae::SSegmentSource& first = source.segments[0];
             // The segment data begins after the relocation entries, and its first four bytes are
             // the buffer count, which becomes 0x7F7F7F7F, or 2139062143.
             std::memset(&first.block[4 * first.relocationCount], 0x7F, 4);
         },
         false},
        {"buffer data outside, unrelocated",
         [](bdae::SDatabaseSource& source) {
             bdae::SSegmentSource& first = source.segments[0];
             // Without the relocation entries the data starts at offset 0, and the count must be
             // set to 0 to match.
             first.block = first.block.substr(4 * first.relocationCount);
             first.relocationCount = 0;
             const uint32_t outside = 0x10000;
             // The count takes bytes 0 to 3 and the first buffer record bytes 4 to 11, so offset 8
             // is the record's second half. 65536 lies far outside a segment of 52 bytes.
             std::memcpy(&first.block[8], &outside, sizeof(outside));
         },
         false},
        {"no segments", [](bdae::SDatabaseSource& source) { source.segments.clear(); }, false},
        {"no keys",
         [](bdae::SDatabaseSource& source) {
             // The key buffer is empty while the value buffer still holds one position, so there
             // is a value but no time for it.
             source.segments[0].block = testsupport::animationSegmentBlock(
                 {std::string(), bytesOf(std::vector<float>{1, 2, 3})}, source.segments[0].relocationCount);
         },
         false},
        {"fewer values than key times",
         [](bdae::SDatabaseSource& source) {
             // Three key times need nine floats, and only six are given: the last key has no
             // position.
             source.segments[0].block = testsupport::animationSegmentBlock(
                 {bytesOf(std::vector<int32_t>{0, 500, 1000}), bytesOf(std::vector<float>{0, 0, 0, 1, 1, 1})},
                 source.segments[0].relocationCount);
         },
         false},
    };
    // Numbers the files so that each case opens one of its own name.
    int index = 0;
    for (const SDamage& damage : damages) {
        SCOPED_TRACE(damage.what);
        bdae::SDatabaseSource source = clipSource({segment(0, 1000)}, 1000);
        damage.apply(source);
        std::string image = bdae::databaseImage(source);
        if (damage.sizePastTheFile) growSegmentData(image);
        SClip clip;
        open(clip, "damaged" + std::to_string(index++) + ".bdae", image);
        // Counted after the file is open, so that messages logged while loading do not pass for
        // the error the request must log.
        const size_t errors = count(kAnimationStreamingErrorLevel, "Animation segment");
        CAnimationBlock* holder = nullptr;
        streaming().getBlock(request(clip, 10), holder);
        EXPECT_EQ(holder, nullptr);
        EXPECT_EQ(count(kAnimationStreamingErrorLevel, "Animation segment"), errors + 1);
        EXPECT_EQ(streaming().getBlockCount(), 0u);
    }
}

// A table whose segments do not follow one another in time is dropped when the file loads: the
// animation gets no block, whatever time is asked for.
TEST_F(AnimationStreamingTest, ASegmentTableOutOfOrderIsDroppedWhenTheFileLoads) {
    // In each case the fault shows at the second entry, index 1: it starts at 0 after an entry
    // that begins at 1500, starts at 1000 before the previous one ends at 2000, or ends at 1500
    // though it starts at 3000.
    const struct {
        const char* what;
        std::vector<bdae::SSegmentSource> segments;
    } cases[] = {{"swapped", {segment(1500, 3000), segment(0, 1500)}},
                 {"overlapping", {segment(0, 2000), segment(1000, 3000)}},
                 {"ending before it starts", {segment(0, 1500), segment(3000, 1500)}}};
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logger_->entries.clear();
        SClip clip;
        const std::string name = "disordered" + std::to_string(index++) + ".bdae";
        open(clip, name, bdae::databaseImage(clipSource(c.segments, 3000)));
        EXPECT_EQ(
            count(kAnimationStreamingErrorLevel, (name + ": animation segment 1 is out of order").c_str()),
            1u);
        CAnimationBlock* holder = nullptr;
        for (int frame = 0; frame <= 90; ++frame)
            streaming().getBlock(request(clip, frame * 1000.0f / 30.0f), holder);
        EXPECT_EQ(holder, nullptr);
        EXPECT_EQ(streaming().getBlockCount(), 0u);
        // 91 requests were made with this file, yet the missing segment is logged once and not on
        // every frame.
        EXPECT_EQ(count(kAnimationStreamingErrorLevel, "no segment"), 1u);
    }
}

// Times between two segments are served by the last segment, through blocks made and dropped as play
// goes on: no block stays linked to one that is gone.
TEST_F(AnimationStreamingTest, PlayingThroughAGapInTheSegmentsKeepsTheLinksOneToOne) {
    SClip clip;
    open(clip, "gap.bdae", bdae::databaseImage(clipSource({segment(0, 1000), segment(2000, 3000)}, 3000)));
    CAnimationBlock* holder = nullptr;
    for (int frame = 0; frame <= 90; ++frame) {
        const float time = frame * 1000.0f / 30.0f;
        streaming().getBlock(request(clip, time), holder);
        ASSERT_NE(holder, nullptr);
        // 1000 still belongs to the first segment, as its end is inclusive. From frame 31, at
        // 1033.3, the second one answers, though it starts only at 2000.
        EXPECT_EQ(holder->getSegmentStart(), time <= 1000.0f ? 0 : 2000) << "at " << time;
        CAnimationBlock* next = holder->getNext();
        // A block may have no next or be its own next. Any other next must point back, or one of
        // the two links would lead to a block that play has left behind.
        if (next && next != holder) {
            EXPECT_EQ(next->getPrevious(), holder) << "at " << time;
        }
    }
    streaming().releaseBlock(holder);
    EXPECT_EQ(streaming().getBlockCount(), 0u);
}

TEST_F(AnimationStreamingTest, AFileWithoutSegmentsSaysSoOnceUntilItIsForgotten) {
    bdae::SDatabaseSource source = clipSource({segment(0, 1000)}, 1000);
    source.segments.clear();
    SClip clip;
    open(clip, "unsegmented.bdae", bdae::databaseImage(source));
    const size_t errors = count(kAnimationStreamingErrorLevel, "Animation segment");
    CAnimationBlock* holder = nullptr;
    for (uint32_t frame = 0; frame < 3; ++frame)
        streaming().getBlock(request(clip, 10.0f * static_cast<float>(frame)), holder);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(count(kAnimationStreamingErrorLevel, "Animation segment"), errors + 1);
    // Forgetting the file also forgets that its error was reported, so the next request logs it
    // again.
    streaming().unregisterDatabase(clip.database.getResFile());
    streaming().getBlock(request(clip, 10), holder);
    EXPECT_EQ(count(kAnimationStreamingErrorLevel, "Animation segment"), errors + 2);
}

TEST_F(AnimationStreamingTest, ALibraryWithoutAnimationsGetsNoBlock) {
    bdae::SDatabaseSource source = clipSource({segment(0, 1000)}, 1000);
    // The segment table stays intact; only the animation that would use it is gone.
    source.animations.clear();
    SClip clip;
    open(clip, "empty.bdae", bdae::databaseImage(source));
    CAnimationBlock* holder = nullptr;
    streaming().getBlock(request(clip, 10), holder);
    EXPECT_EQ(holder, nullptr);
}

// Databases die on loading threads while an animator asks for blocks: the cache stays whole.
TEST_F(AnimationStreamingTest, BlocksAreServedWhileDatabasesDie) {
    SClip played;
    open(played, "played.bdae",
         bdae::databaseImage(clipSource({segment(0, 500), segment(500, 1000), segment(1000, 1500)}, 1500)));
    // Only written here: the loader thread opens and drops its own database from this file in
    // every round.
    writeModel("dying.bdae", bdae::databaseImage(clipSource({segment(0, 500), segment(500, 1000)}, 1000)));
    streaming().setMaxCacheSize(kGameCacheSize);
    constexpr int kRounds = 200;
    std::thread loader([this] {
        for (int round = 0; round < kRounds; ++round) {
            // Destroyed at the end of each round on the loader thread, after its block is
            // released, while the main thread keeps asking for blocks of the other file.
            SClip dying;
            dying.database = CColladaDatabase("dying.bdae");
            readLibraryRecords(dying.database, dying.records);
            CAnimationBlock* holder = nullptr;
            streaming().getBlock(request(dying, static_cast<float>(round % 1000)), holder);
            streaming().releaseBlock(holder);
            streaming().trimCache();
        }
    });
    CAnimationBlock* holder = nullptr;
    for (int round = 0; round < kRounds; ++round) {
        // Steps of 37 ms reach all three segments and wrap round: round 41 asks for 1517 % 1500 =
        // 17.
        streaming().getBlock(request(played, static_cast<float>((round * 37) % 1500)), holder);
        ASSERT_NE(holder, nullptr);
    }
    // The loader may hold blocks until it ends, so it has to be joined before the block count can
    // be expected to be zero.
    loader.join();
    streaming().releaseBlock(holder);
    EXPECT_EQ(streaming().getBlockCount(), 0u);
}

} // namespace
