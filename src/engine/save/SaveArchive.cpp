/*
 * Stores a game's state in several byte streams and turns them into one compressed, encrypted
 * block and back. Values go to the selected stream in little-endian order, and reads must follow
 * the order and stream selection of the writes. Objects, class names and pooled strings get an id
 * at their first appearance, where their content follows; later ones are the id alone, which the
 * read tables resolve. Failed reads set readError_ rather than stopping, so a loader can run on
 * and test the flag afterwards.
 */
#include "engine/save/SaveArchive.h"

#include "core/log/Check.h"
#include "engine/save/SaveCodec.h"
#include "engine/save/SaveableObject.h"

#include "lumora/core/LittleEndian.h"
#include "twf/fs/FileStream.h"

#include <cstring>

namespace {

// Starting sizes, one for each stream; SplitStreams reserves more when a loaded stream is larger.
constexpr uint32_t kInitialCapacities[SaveArchive::kStreamCount] = {256, 4096, 8192, 15360, 4096, 4096, 6144};
constexpr const char* kNullClass = "NULL";

// Object ids grow across every archive of the run; the first one is 556.
uint32_t lastObjectId = 555;

// Writing byte by byte makes the result independent of the machine: 0x01020304 becomes 04 03 02
// 01.
void putLE32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

} // namespace

SaveArchive::SaveArchive(bool forWriting) {
    streams_.reserve(kStreamCount);
    for (uint32_t capacity : kInitialCapacities)
        streams_.emplace_back(capacity);
    if (forWriting) BeginWrite();
}

// The index is not checked and must be below kStreamCount. The choice holds for later reads and
// writes until the next Select.
SaveArchive& SaveArchive::Select(uint32_t index) {
    current_ = index;
    return *this;
}

SaveArchive& SaveArchive::ClearStream(SaveArchive& archive) {
    archive.Current().Clear();
    return archive;
}

// The version has to be the first thing in stream 0, where ReadVersion and GetFormatVersion look
// for it, so the stream is emptied first. The caller's selected stream is restored afterwards.
void SaveArchive::BeginWrite() {
    const uint32_t saved = current_;
    streams_[0].Clear();
    current_ = 0;
    WriteUInt(kFormatVersion);
    current_ = saved;
}

// The error flag goes back too, so a trial read that failed after the mark does not count against
// later reads.
void SaveArchive::ReturnTo(const ReadMark& mark) {
    current_ = mark.stream;
    streams_[current_].SetCursor(mark.cursor);
    readError_ = mark.readError;
}

// The tables must be emptied together with the rewind. If an id were still known, its first
// appearance would be taken for a repeat, the content after it would not be consumed and the
// following reads would be out of step.
void SaveArchive::Reset() {
    objectsRead_.clear();
    classesRead_.clear();
    pooledRead_.clear();
    for (SaveStream& stream : streams_)
        stream.SetCursor(0);
    readError_ = false;
}

// Leaves stream 0 rewound, wherever its cursor was; a stream too short for the version sets the
// error flag.
uint32_t SaveArchive::ReadVersion() {
    uint8_t bytes[4] = {};
    if (!streams_[0].Read(bytes, sizeof(bytes))) readError_ = true;
    streams_[0].SetCursor(0);
    return lumora::core::readLE32(bytes);
}

// Reads the bytes directly, without moving the cursor or touching the error flag; a stream shorter
// than four bytes counts as version 0.
uint32_t SaveArchive::GetFormatVersion() const {
    const SaveStream& versionStream = streams_[0];
    return versionStream.GetSize() < sizeof(uint32_t) ? 0 : lumora::core::readLE32(versionStream.GetData());
}

SaveArchive& SaveArchive::Write(const void* bytes, uint32_t count) {
    Current().Write(bytes, count);
    return *this;
}

// A failed read fills the target with zeros, so the typed readers give 0, false or 0.0 instead of
// leftover memory. Later good reads do not clear the flag.
SaveArchive& SaveArchive::Read(void* bytes, uint32_t count) {
    if (!Current().Read(bytes, count)) {
        std::memset(bytes, 0, count);
        readError_ = true;
    }
    return *this;
}

SaveArchive& SaveArchive::WriteBool(bool value) {
    const uint8_t byte = value ? 1 : 0;
    return Write(&byte, 1);
}

SaveArchive& SaveArchive::WriteUInt(uint32_t value) {
    uint8_t bytes[4];
    putLE32(bytes, value);
    return Write(bytes, sizeof(bytes));
}

SaveArchive& SaveArchive::WriteInt(int32_t value) {
    return WriteUInt(uint32_t(value));
}

// The bit pattern is stored unchanged, so ReadFloat restores the exact value.
SaveArchive& SaveArchive::WriteFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return WriteUInt(bits);
}

SaveArchive& SaveArchive::WriteTime(time_t seconds) {
    return WriteInt(int32_t(seconds));
}

// The length comes first and there is no terminator: "abc" is stored as 03 00 00 00 followed by
// its three letters.
SaveArchive& SaveArchive::WriteString(const std::string& text) {
    const uint32_t length = uint32_t(text.size());
    Current().EnsureRoom(length);
    WriteUInt(length);
    return Write(text.data(), length);
}

// Ids count up from 0 with the table's size. Writing "a", "b", "a" stores 0 "a", 1 "b", 0.
SaveArchive& SaveArchive::WritePooledString(const std::string& text) {
    const auto known = pooledIds_.find(text);
    if (known != pooledIds_.end()) return WriteUInt(known->second);
    const uint32_t id = uint32_t(pooledIds_.size());
    pooledIds_.emplace(text, id);
    return WriteUInt(id).WriteString(text);
}

SaveArchive& SaveArchive::WriteMatrix(const float (&matrix)[16]) {
    for (float value : matrix)
        WriteFloat(value);
    return *this;
}

void SaveArchive::WriteClass(const std::string& name) {
    const auto known = classIds_.find(name);
    if (known != classIds_.end()) {
        WriteUInt(known->second);
        return;
    }
    const uint32_t id = uint32_t(classIds_.size());
    classIds_.emplace(name, id);
    WriteUInt(id).WriteString(name);
}

// The id is recorded before Save runs, so a reference back to the object from inside its own Save
// writes the id and does not recurse. The pointer is the key: an object must stay alive while the
// archive is being written, or another at the same address would be taken for it. A null pointer
// gets an id in the same way, with the class name "NULL".
SaveArchive& SaveArchive::WriteObject(const SaveableObject* object) {
    const auto known = objectIds_.find(object);
    if (known != objectIds_.end()) return WriteUInt(known->second);
    const uint32_t id = ++lastObjectId;
    objectIds_.emplace(object, id);
    WriteUInt(id);
    WriteClass(object ? object->GetClassName() : kNullClass);
    if (object) object->Save(*this);
    return *this;
}

SaveArchive& SaveArchive::ReadBool(bool& value) {
    uint8_t byte = 0;
    Read(&byte, 1);
    value = byte != 0;
    return *this;
}

SaveArchive& SaveArchive::ReadUInt(uint32_t& value) {
    uint8_t bytes[4];
    Read(bytes, sizeof(bytes));
    value = lumora::core::readLE32(bytes);
    return *this;
}

SaveArchive& SaveArchive::ReadInt(int32_t& value) {
    uint32_t bits = 0;
    ReadUInt(bits);
    value = int32_t(bits);
    return *this;
}

SaveArchive& SaveArchive::ReadFloat(float& value) {
    uint32_t bits = 0;
    ReadUInt(bits);
    std::memcpy(&value, &bits, sizeof(value));
    return *this;
}

SaveArchive& SaveArchive::ReadTime(time_t& seconds) {
    int32_t value = 0;
    ReadInt(value);
    seconds = value;
    return *this;
}

SaveArchive& SaveArchive::ReadString(std::string& text) {
    uint32_t length = 0;
    ReadUInt(length);
    const SaveStream& stream = Current();
    // The length is checked against the bytes left before the text is resized, so a damaged length
    // cannot cause a huge allocation. Clamping the cursor keeps the unsigned subtraction from
    // wrapping. With 10 bytes left, a length of 11 gives an empty text and the error flag.
    if (length > stream.GetSize() - std::min(stream.GetCursor(), stream.GetSize())) {
        readError_ = true;
        text.clear();
        return *this;
    }
    text.resize(length);
    return Read(text.data(), length);
}

SaveArchive& SaveArchive::ReadPooledString(std::string& text) {
    uint32_t id = 0;
    ReadUInt(id);
    const auto known = pooledRead_.find(id);
    if (known != pooledRead_.end()) {
        text = known->second;
        return *this;
    }
    ReadString(text);
    pooledRead_.emplace(id, text);
    return *this;
}

SaveArchive& SaveArchive::ReadMatrix(float (&matrix)[16]) {
    for (float& value : matrix)
        ReadFloat(value);
    return *this;
}

bool SaveArchive::ReadClass(std::string& name) {
    uint32_t id = 0;
    ReadUInt(id);
    const auto known = classesRead_.find(id);
    if (known != classesRead_.end()) {
        name = known->second;
        return true;
    }
    ReadString(name);
    // The flag may also stem from an earlier read; a new name is then not recorded.
    if (readError_) return false;
    classesRead_.emplace(id, name);
    return true;
}

SaveArchive& SaveArchive::ReadObject(SaveableObject*& object) {
    return ReadObjectMatching(nullptr, object);
}

SaveArchive& SaveArchive::ReadNewObjectOf(const std::string& className, SaveableObject*& object) {
    return ReadObjectMatching(&className, object);
}

SaveArchive& SaveArchive::ReadObjectMatching(const std::string* className, SaveableObject*& object) {
    object = nullptr;
    uint32_t id = 0;
    ReadUInt(id);
    const auto known = objectsRead_.find(id);
    if (known != objectsRead_.end()) {
        // When a class is asked for, an object that was already read is not handed out again: the
        // result stays null and no error is set.
        if (!className) object = known->second;
        return *this;
    }
    std::string name;
    if (!ReadClass(name)) return *this;
    // A saved null passes the class check, so it reads as null rather than as an error.
    if (className && name != *className && name != kNullClass) {
        readError_ = true;
        return *this;
    }
    const auto& creators = ClassRegistry::Get();
    const auto creator = creators.find(name);
    // This applies to "NULL" as well, so the registry needs an entry under that name for saved
    // nulls to be read.
    if (creator == creators.end() || !creator->second) {
        readError_ = true;
        return *this;
    }
    // Load can read further objects and so recurse; the limit keeps a damaged save from exhausting
    // the stack. Nulls are exempt because they go no deeper.
    if (name != kNullClass && readDepth_ >= kMaxNestedObjects) {
        readError_ = true;
        return *this;
    }
    object = creator->second();
    ++readDepth_;
    if (object) object->Load(*this);
    --readDepth_;
    objectsRead_.emplace(id, object);
    return *this;
}

uint32_t SaveArchive::GetSerializedSize() const {
    uint32_t size = 4 * kStreamCount;
    for (const SaveStream& stream : streams_)
        size += stream.GetSize();
    return size;
}

// The buffer must hold GetSerializedSize() bytes: a four-byte size before each stream, even an
// empty one.
void SaveArchive::Serialize(uint8_t* buffer) const {
    for (const SaveStream& stream : streams_) {
        putLE32(buffer, stream.GetSize());
        buffer += 4;
        if (stream.GetSize()) std::memcpy(buffer, stream.GetData(), stream.GetSize());
        buffer += stream.GetSize();
    }
}

// Each size is checked against what remains before it is used. The version is tested as soon as
// stream 0 is in place, so an image that is too old is refused before the other streams are
// replaced. After a false result, the streams handled so far hold the new data.
bool SaveArchive::SplitStreams(const uint8_t* image, uint32_t length) {
    const uint8_t* end = image + length;
    for (uint32_t i = 0; i < kStreamCount; ++i) {
        if (end - image < 4) return false;
        const uint32_t size = lumora::core::readLE32(image);
        image += 4;
        if (uint64_t(end - image) < size) return false;
        SaveStream& stream = streams_[i];
        if (stream.GetCapacity() < size) stream.Reserve(size);
        const uint32_t cursor = stream.GetCursor();
        stream.Assign(image, size);
        // Stream 0 starts from its beginning for the version check, while the others get back the
        // cursor they had before Assign.
        stream.SetCursor(i == 0 ? 0 : cursor);
        image += size;
        if (i == 0 && ReadVersion() < kOldestReadableVersion) return false;
    }
    return true;
}

bool SaveArchive::EncodeImage(std::vector<uint8_t>& block) const {
    uint32_t length = GetSerializedSize();
    uint8_t* buffer = new uint8_t[length];
    Serialize(buffer);
    // Compression has to come before encryption, since encrypted bytes hardly compress;
    // LoadFromMemory undoes the two in reverse order. If either fails, block is left as it was, so
    // SaveToMemory returns an empty vector.
    const bool encoded = SaveCodec::Compress(buffer, length) && SaveCodec::Encrypt(buffer, length);
    if (encoded) block.assign(buffer, buffer + length);
    delete[] buffer;
    return encoded;
}

std::vector<uint8_t> SaveArchive::SaveToMemory() const {
    std::vector<uint8_t> block;
    EncodeImage(block);
    return block;
}

void SaveArchive::SaveToStream(twf::FileStream& stream) const {
    std::vector<uint8_t> block;
    GAME_CHECK(EncodeImage(block));
    uint8_t length[4];
    // The length in front tells LoadFromStream how much to read, so the block can be followed by
    // other data.
    putLE32(length, uint32_t(block.size()));
    stream.write(length, sizeof(length));
    stream.write(block.data(), int32_t(block.size()));
}

bool SaveArchive::LoadFromStream(twf::FileStream& stream) {
    uint8_t lengthBytes[4];
    if (stream.read(lengthBytes, sizeof(lengthBytes)) != int32_t(sizeof(lengthBytes))) return false;
    const uint32_t length = lumora::core::readLE32(lengthBytes);
    const int64_t available = int64_t(stream.getSize()) - stream.tell();
    // Compared with the rest of the file before allocating, so a damaged length is refused early.
    if (length > available) return false;
    std::vector<uint8_t> block(length);
    if (stream.read(block.data(), int32_t(length)) != int32_t(length)) return false;
    return LoadFromMemory(block.data(), length);
}

bool SaveArchive::LoadFromMemory(const uint8_t* bytes, uint32_t length) {
    // The codec steps work on a buffer of their own, which leaves the caller's bytes unchanged.
    uint8_t* buffer = new uint8_t[length];
    if (length) std::memcpy(buffer, bytes, length);
    const bool loaded = SaveCodec::Decrypt(buffer, length) && SaveCodec::Uncompress(buffer, length) &&
                        SplitStreams(buffer, length);
    delete[] buffer;
    return loaded;
}

// Replaces one stream with raw bytes, without decoding or a version check; the index must be below
// kStreamCount.
void SaveArchive::SetStreamData(uint32_t index, const uint8_t* bytes, uint32_t length) {
    streams_[index].Assign(bytes, length);
}
