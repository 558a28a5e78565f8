/*
 * Checks the byte layout and the reading rules of the save archive, which keeps its data in
 * numbered streams. A typical test selects a stream with Apply, chains typed writes, calls Reset
 * to rewind, and reads the values back in the order they were written. Layout tests compare raw
 * stream bytes or the serialized image with words built by hand. The load tests feed whole images
 * to a second archive made with false, covering accepted versions, cut images and the file form.
 */
#include "engine/save/SaveArchive.h"
#include "engine/save/SaveableObject.h"

#include "support/TempDir.h"

#include "lumora/core/LittleEndian.h"
#include "twf/fs/FileStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the stream out, so the result stays valid when the archive later changes or goes.
std::vector<uint8_t> streamBytes(const SaveArchive& archive, uint32_t index) {
    const uint8_t* data = archive.GetStreamData(index);
    return std::vector<uint8_t>(data, data + archive.GetStreamSize(index));
}

// Spells the words out byte by byte, independent of the host's byte order: 300 becomes 2C 01 00
// 00.
std::vector<uint8_t> le32(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> bytes;
    for (uint32_t value : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    return bytes;
}

std::vector<uint8_t> serialized(const SaveArchive& archive) {
    // Serialize writes into the caller's memory, so the buffer must have its full size first.
    std::vector<uint8_t> image(archive.GetSerializedSize());
    archive.Serialize(image.data());
    return image;
}

TEST(SaveArchiveTest, NewArchiveSerializesToThirtyTwoBytes) {
    const SaveArchive archive(true);
    // In the image a stream is its length followed by its bytes. Stream 0 has length 4 and holds
    // the version, 17; the six zero words are the lengths of empty streams, giving 8 words or 32
    // bytes.
    std::vector<uint8_t> expected = le32({4, 17});
    const std::vector<uint8_t> empties = le32({0, 0, 0, 0, 0, 0});
    expected.insert(expected.end(), empties.begin(), empties.end());
    EXPECT_EQ(expected, serialized(archive));
    EXPECT_EQ(1u, archive.GetCurrentStream());
}

TEST(SaveArchiveTest, TypedWritesAreLittleEndian) {
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream3)
        .WriteBool(true)
        .WriteInt(-2)
        .WriteString("ab")
        .WriteFloat(1.0f)
        .WriteTime(1700000000);
    // One byte for the bool, four for -2, a four-byte length and two characters without a
    // terminator for "ab", four for 1.0f (0x3F800000) and four for the time (0x6553F100): 19
    // bytes.
    const std::vector<uint8_t> expected = {1,   0xFE, 0xFF, 0xFF, 0xFF, 2,    0,    0,    0,   'a',
                                           'b', 0,    0,    0x80, 0x3F, 0x00, 0xF1, 0x53, 0x65};
    EXPECT_EQ(expected, streamBytes(archive, 3));
    archive.Reset();
    bool flag = false;
    int32_t number = 0;
    std::string text;
    float value = 0;
    time_t when = 0;
    archive.Apply(SaveArchive::Stream3)
        .ReadBool(flag)
        .ReadInt(number)
        .ReadString(text)
        .ReadFloat(value)
        .ReadTime(when);
    EXPECT_TRUE(flag);
    EXPECT_EQ(-2, number);
    EXPECT_EQ("ab", text);
    EXPECT_EQ(1.0f, value);
    EXPECT_EQ(1700000000, when);
    EXPECT_FALSE(archive.HasReadError());
}

TEST(SaveArchiveTest, ReadsPastTheDataGiveZeroAndMarkTheArchive) {
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream2).WriteUInt(100); // a string length with no bytes behind it
    archive.Reset();
    // Starting from "old" and 5 shows that a failed read overwrites its target instead of leaving
    // the earlier value.
    std::string text = "old";
    archive.Apply(SaveArchive::Stream2).ReadString(text);
    EXPECT_EQ("", text);
    EXPECT_TRUE(archive.HasReadError());
    int32_t value = 5;
    archive.Apply(SaveArchive::Stream5).ReadInt(value);
    EXPECT_EQ(0, value);
}

TEST(SaveArchiveTest, PooledStringIsStoredOncePerArchive) {
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream1).WritePooledString("Dragon").WritePooledString("Goblin");
    archive.Apply(SaveArchive::Stream2).WritePooledString("Dragon");
    // The first use of a string stores its index, its length and its characters; a later one
    // stores the index alone, even from another stream. "Dragon" has index 0, so stream 2 holds
    // one zero word, while stream 1 holds two entries of 14 bytes.
    EXPECT_EQ(le32({0}), streamBytes(archive, 2));
    EXPECT_EQ(2u * (4 + 4 + 6), archive.GetStreamSize(1));

    archive.Reset();
    std::string first, second, again;
    archive.Apply(SaveArchive::Stream1).ReadPooledString(first).ReadPooledString(second);
    archive.Apply(SaveArchive::Stream2).ReadPooledString(again);
    EXPECT_EQ("Dragon", first);
    EXPECT_EQ("Goblin", second);
    EXPECT_EQ("Dragon", again);
}

TEST(SaveArchiveTest, LongStringGrowsTheStreamByItsLengthAndSlack) {
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream1).WriteString(std::string(5000, 'x'));
    // The capacity exceeds the 5000 characters by 6144, while the size counts just the length word
    // and the characters: 4 + 5000.
    EXPECT_EQ(11144u, archive.GetStreamCapacity(1));
    EXPECT_EQ(5004u, archive.GetStreamSize(1));
}

TEST(SaveArchiveTest, NullReferenceWritesTheNullClassOnce) {
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream2).WriteObject(nullptr).WriteObject(nullptr);
    const std::vector<uint8_t> bytes = streamBytes(archive, 2);
    // The first null takes 16 bytes: the id, a zero word, the name length 4 and "NULL". The second
    // repeats the id alone, which makes 20.
    ASSERT_EQ(4u + 4 + 4 + 4 + 4, bytes.size());
    const uint32_t id = lumora::core::readLE32(bytes.data());
    EXPECT_GT(id, 555u);
    EXPECT_EQ(0u, lumora::core::readLE32(bytes.data() + 4));
    EXPECT_EQ(4u, lumora::core::readLE32(bytes.data() + 8));
    EXPECT_EQ("NULL", std::string(bytes.begin() + 12, bytes.begin() + 16));
    EXPECT_EQ(id, lumora::core::readLE32(bytes.data() + 16));

    archive.Reset();
    // Any non-null address will do here, as the test never follows it; it proves that ReadObject
    // really stores null.
    SaveableObject* first = reinterpret_cast<SaveableObject*>(&archive);
    SaveableObject* second = first;
    archive.Apply(SaveArchive::Stream2).ReadObject(first).ReadObject(second);
    EXPECT_EQ(nullptr, first);
    EXPECT_EQ(nullptr, second);
    EXPECT_FALSE(archive.HasReadError());
}

// Smallest saveable type: Save and Load must handle the same fields in the same order, as the
// stream carries no field names.
class Counter : public SaveableObject {
public:
    const char* GetClassName() const override { return "Counter"; }
    void Save(SaveArchive& archive) const override { archive.WriteInt(value); }
    void Load(SaveArchive& archive) override { archive.ReadInt(value); }
    int32_t value = 0;
};

// Runs during static initialisation, before the tests. The name has to match GetClassName, since a
// stored object is recreated from its class name.
const ClassRegistration counterRegistration("Counter", [] { return new Counter; });

TEST(SaveArchiveTest, ObjectReferencesRecreateTheObjectOnce) {
    Counter counter;
    counter.value = 42;
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream2).WriteObject(&counter).WriteObject(&counter);
    archive.Reset();
    SaveableObject* first = nullptr;
    SaveableObject* second = nullptr;
    archive.Apply(SaveArchive::Stream2).ReadObject(first).ReadObject(second);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(42, static_cast<Counter*>(first)->value);
    // Both references lead to one object, so it is deleted once. The caller owns what ReadObject
    // creates.
    delete first;
}

// An object holding another, to any depth.
class Nest : public SaveableObject {
public:
    // Owns the nested object, so deleting the outermost frees the whole chain.
    ~Nest() override { delete inner; }
    const char* GetClassName() const override { return "Nest"; }
    void Save(SaveArchive& archive) const override { archive.WriteObject(inner); }
    void Load(SaveArchive& archive) override { archive.ReadObject(inner); }
    SaveableObject* inner = nullptr;
};

const ClassRegistration nestRegistration("Nest", [] { return new Nest; });

TEST(SaveArchiveTest, ObjectsNestedDeeperThanTheLimitFailTheRead) {
    for (uint32_t depth : {SaveArchive::kMaxNestedObjects, SaveArchive::kMaxNestedObjects + 1, 1000u}) {
        Nest outer;
        Nest* innermost = &outer;
        // Counting starts at 1 because outer is the first level, so depth is the number of objects
        // in the chain. The limit itself must still read; one more must fail.
        for (uint32_t i = 1; i < depth; ++i) {
            innermost->inner = new Nest;
            innermost = static_cast<Nest*>(innermost->inner);
        }
        SaveArchive archive(true);
        archive.Apply(SaveArchive::Stream2).WriteObject(&outer);
        archive.Reset();
        SaveableObject* read = nullptr;
        archive.Apply(SaveArchive::Stream2).ReadObject(read);
        EXPECT_EQ(depth > SaveArchive::kMaxNestedObjects, archive.HasReadError()) << depth;
        // After a failed read this may be null, which delete accepts.
        delete read;
    }
}

TEST(SaveArchiveTest, UnknownClassFailsTheRead) {
    SaveArchive archive(true);
    // Imitates a first object reference by hand: an id, a zero word, then a class name that has no
    // registration.
    archive.Apply(SaveArchive::Stream2).WriteUInt(9000).WriteUInt(0).WriteString("NoSuchClass");
    archive.Reset();
    SaveableObject* object = nullptr;
    archive.Apply(SaveArchive::Stream2).ReadObject(object);
    EXPECT_EQ(nullptr, object);
    EXPECT_TRUE(archive.HasReadError());
    // Rewound, the archive reads from its start again.
    archive.Reset();
    EXPECT_FALSE(archive.HasReadError());
    uint32_t first = 0;
    archive.Apply(SaveArchive::Stream2).ReadUInt(first);
    EXPECT_EQ(9000u, first);
    EXPECT_FALSE(archive.HasReadError());
}

// An archive whose stream 0 holds the given version and stream 4 one integer.
std::vector<uint8_t> storedArchive(uint32_t version) {
    SaveArchive archive(true);
    const std::vector<uint8_t> versionBytes = le32({version});
    // Replaces the version a new archive puts in stream 0, so that an image of another version can
    // be made.
    archive.SetStreamData(0, versionBytes.data(), 4);
    archive.Apply(SaveArchive::Stream4).WriteInt(1234);
    return archive.SaveToMemory();
}

TEST(SaveArchiveTest, VersionsFromSixteenLoad) {
    // 16 is the lowest version accepted. 18 lies above the 17 that a new archive writes and loads
    // too.
    const std::pair<uint32_t, bool> cases[] = {{15, false}, {16, true}, {17, true}, {18, true}, {0, false}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> block = storedArchive(c.first);
        SaveArchive archive(false);
        EXPECT_EQ(c.second, archive.LoadFromMemory(block.data(), uint32_t(block.size()))) << c.first;
        if (!c.second) continue;
        EXPECT_EQ(c.first, archive.ReadVersion());
        archive.Reset();
        int32_t value = 0;
        archive.Apply(SaveArchive::Stream4).ReadInt(value);
        EXPECT_EQ(1234, value);
    }
}

TEST(SaveArchiveTest, SplitReplacesASmallBufferByOneOfTheStoredSize) {
    SaveArchive source(true);
    source.Apply(SaveArchive::Stream1).WriteString(std::string(300, 'y'));
    std::vector<uint8_t> image = serialized(source);
    // Stream 0 of 300 bytes: the version, then padding.
    std::vector<uint8_t> big = le32({300, 17});
    big.resize(4 + 300, 0);
    image.erase(image.begin(), image.begin() + 8);
    image.insert(image.begin(), big.begin(), big.end());

    SaveArchive archive(false);
    ASSERT_TRUE(archive.SplitStreams(image.data(), uint32_t(image.size())));
    EXPECT_EQ(300u, archive.GetStreamCapacity(0));
    EXPECT_EQ(304u, archive.GetStreamSize(1));
}

TEST(SaveArchiveTest, TruncatedImagesFail) {
    const std::vector<uint8_t> image = serialized(SaveArchive(true));
    // Steps of 3 up to 30 of the 32 bytes cut both inside words and between them; 12, for example,
    // ends cleanly after a length word, yet streams are missing.
    for (size_t cut = 0; cut < image.size(); cut += 3) {
        SaveArchive archive(false);
        EXPECT_FALSE(archive.SplitStreams(image.data(), uint32_t(cut))) << cut;
    }
}

TEST(SaveArchiveTest, FileFormRoundTrips) {
    testsupport::TempDir dir;
    const std::string path = dir.file("archive.sav");
    {
        // The inner scope ends the writing stream before the file is opened for reading.
        SaveArchive archive(true);
        archive.Apply(SaveArchive::Stream5).WriteString("profile");
        twf::FileStream out(path.c_str(),
                            twf::FILE_MODE_WRITE | twf::FILE_MODE_CREATE | twf::FILE_MODE_TRUNCATE);
        ASSERT_TRUE(out.isOpened());
        archive.SaveToStream(out);
    }
    twf::FileStream in(path.c_str(), twf::FILE_MODE_READ);
    ASSERT_TRUE(in.isOpened());
    SaveArchive archive(false);
    ASSERT_TRUE(archive.LoadFromStream(in));
    std::string text;
    archive.Apply(SaveArchive::Stream5).ReadString(text);
    EXPECT_EQ("profile", text);
}

} // namespace
