#pragma once

#include "engine/save/SaveStream.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CharacterComponent;
class GeneratorBehavior;
class SaveableObject;

namespace twf {
class FileStream;
}

// The container of every save: seven byte streams, typed writes and reads on the current one,
// pooled strings and object references numbered across the whole archive. Stream 0 holds the format
// version; the stored form is the streams laid end to end, compressed and enciphered (SaveCodec).
// Reads past the data of a stream yield zero values and mark the archive as failed.
class SaveArchive {
public:
    static constexpr uint32_t kStreamCount = 7;
    static constexpr uint32_t kFormatVersion = 17;
    static constexpr uint32_t kOldestReadableVersion = 16;

    using Manipulator = SaveArchive& (*)(SaveArchive&);

    // For writing, stream 0 holds the format version; otherwise it is empty. Stream 1 is current.
    explicit SaveArchive(bool forWriting);
    SaveArchive(const SaveArchive&) = delete;
    SaveArchive& operator=(const SaveArchive&) = delete;

    SaveArchive& Apply(Manipulator manipulator) { return manipulator(*this); }
    static SaveArchive& Stream1(SaveArchive& archive) { return archive.Select(1); }
    static SaveArchive& Stream2(SaveArchive& archive) { return archive.Select(2); }
    static SaveArchive& Stream3(SaveArchive& archive) { return archive.Select(3); }
    static SaveArchive& Stream4(SaveArchive& archive) { return archive.Select(4); }
    static SaveArchive& Stream5(SaveArchive& archive) { return archive.Select(5); }
    static SaveArchive& Stream6(SaveArchive& archive) { return archive.Select(6); }
    // Clears the current stream before it is written again.
    static SaveArchive& ClearStream(SaveArchive& archive);

    // Stream 0 cleared and given the format version.
    void BeginWrite();
    // Every cursor to 0, the reading tables emptied and a read error forgotten: the archive reads
    // again from its start. Contents and writing tables stay.
    void Reset();
    // The version at stream 0's cursor; the cursor goes back to 0.
    uint32_t ReadVersion();
    // The version stream 0 starts with, wherever its cursor stands; 0 when it holds none.
    uint32_t GetFormatVersion() const;

    SaveArchive& WriteBool(bool value);
    SaveArchive& WriteInt(int32_t value);
    SaveArchive& WriteUInt(uint32_t value);
    SaveArchive& WriteSize(uint32_t count) { return WriteUInt(count); }
    SaveArchive& WriteFloat(float value);
    SaveArchive& WriteTime(time_t seconds); // signed 32-bit seconds since 1970
    SaveArchive& WriteString(const std::string& text);
    SaveArchive& WritePooledString(const std::string& text);
    SaveArchive& WriteMatrix(const float (&matrix)[16]);
    // A reference: the object's id, at its first appearance its class and its own state.
    SaveArchive& WriteObject(const SaveableObject* object);

    SaveArchive& ReadBool(bool& value);
    SaveArchive& ReadInt(int32_t& value);
    SaveArchive& ReadUInt(uint32_t& value);
    SaveArchive& ReadSize(uint32_t& count) { return ReadUInt(count); }
    SaveArchive& ReadFloat(float& value);
    SaveArchive& ReadTime(time_t& seconds);
    SaveArchive& ReadString(std::string& text);
    SaveArchive& ReadPooledString(std::string& text);
    SaveArchive& ReadMatrix(float (&matrix)[16]);
    // The object the reference names: created through the class registry at its first appearance
    // (owned by the caller), the same object after that, null for a null reference. A class the
    // registry lacks fails the archive.
    SaveArchive& ReadObject(SaveableObject*& object);
    // A reference that must bring a new object of the class: a null reference and one met before
    // give null; another class gives null and fails the archive (its record cannot be skipped).
    SaveArchive& ReadNewObjectOf(const std::string& className, SaveableObject*& object);

    SaveArchive& WriteGenerator(const GeneratorBehavior& generator);
    // A generator owned by the caller alone: nothing else than a new "GeneratorBehavior" is taken.
    std::shared_ptr<GeneratorBehavior> ReadGenerator();

    // A character's behaviour by reference; an empty one writes "NULL".
    SaveArchive& WriteBehaviour(const CharacterComponent* behaviour);
    // Empty for "NULL", for a reference to something that is no behaviour and after a failed read; an
    // object made by this read and not handed out is dropped, and later references to it read as null.
    SaveArchive& ReadBehaviour(boost::intrusive_ptr<CharacterComponent>& behaviour);

    // Objects read inside objects deeper than this fail the read: no record of the game nests more than
    // a few, and a crafted save must not take the stack.
    static constexpr uint32_t kMaxNestedObjects = 8;

    // True once a read ran past a stream's data or met a reference it cannot resolve.
    bool HasReadError() const { return readError_; }
    // A reader found what it read unusable (an unknown template, a count the stream cannot hold).
    void MarkReadError() { readError_ = true; }
    // The bytes of the current stream not read yet.
    uint32_t GetRemainingBytes() const {
        return streams_[current_].GetSize() - streams_[current_].GetCursor();
    }

    // A place in the reading to come back to, to read a part of a stream another way: the current
    // stream, its cursor and the failure flag. Objects and pooled strings read after it stay known.
    struct ReadMark {
        uint32_t stream = 1;
        uint32_t cursor = 0;
        bool readError = false;
    };
    ReadMark MarkRead() const { return {current_, streams_[current_].GetCursor(), readError_}; }
    void ReturnTo(const ReadMark& mark);
    // True when the current stream was read exactly to its end without a failure.
    bool IsCurrentStreamReadToEnd() const {
        return !readError_ && streams_[current_].GetCursor() == streams_[current_].GetSize();
    }

    // The plain image: each stream as its u32 size and its bytes.
    uint32_t GetSerializedSize() const;
    void Serialize(uint8_t* buffer) const;
    // Fills the streams from an image; false when it is short or its version is below 16.
    bool SplitStreams(const uint8_t* image, uint32_t length);

    // The file form: u32 length, then the compressed and enciphered image. Nothing is written when
    // compression or encipherment fails.
    void SaveToStream(twf::FileStream& stream) const;
    // The memory form is the enciphered block alone.
    std::vector<uint8_t> SaveToMemory() const;
    bool LoadFromStream(twf::FileStream& stream);
    bool LoadFromMemory(const uint8_t* bytes, uint32_t length);

    uint32_t GetStreamCount() const { return kStreamCount; }
    const uint8_t* GetStreamData(uint32_t index) const { return streams_[index].GetData(); }
    uint32_t GetStreamSize(uint32_t index) const { return streams_[index].GetSize(); }
    uint32_t GetStreamCapacity(uint32_t index) const { return streams_[index].GetCapacity(); }
    void SetStreamData(uint32_t index, const uint8_t* bytes, uint32_t length);
    uint32_t GetCurrentStream() const { return current_; }

private:
    SaveArchive& Select(uint32_t index);
    SaveStream& Current() { return streams_[current_]; }
    SaveArchive& Write(const void* bytes, uint32_t count);
    SaveArchive& Read(void* bytes, uint32_t count);
    // Writes the class id, and the name at its first use.
    void WriteClass(const std::string& name);
    bool ReadClass(std::string& name);
    // Any class without a name; with one, only a new object of it (or a null reference).
    SaveArchive& ReadObjectMatching(const std::string* className, SaveableObject*& object);
    bool EncodeImage(std::vector<uint8_t>& block) const;

    uint32_t current_ = 1;
    std::vector<SaveStream> streams_;
    std::map<const SaveableObject*, uint32_t> objectIds_;
    std::map<uint32_t, SaveableObject*> objectsRead_;
    std::map<std::string, uint32_t> classIds_;
    std::map<uint32_t, std::string> classesRead_;
    std::map<std::string, uint32_t> pooledIds_;
    std::map<uint32_t, std::string> pooledRead_;
    bool readError_ = false;
    uint32_t readDepth_ = 0; // objects being read inside one another
};
