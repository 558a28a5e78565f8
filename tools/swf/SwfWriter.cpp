/*
 * Builds SWF movies in memory, from single bits up to a complete file image. BitWriter collects
 * bit fields and little-endian numbers in a string, and the rectangle, matrix and colour transform
 * writers put packed records into it. Each TagList method that builds a body does so in a local
 * BitWriter, then usually passes it to tag(), which adds the header and appends the result to the
 * list. Tags therefore land in call order, and a sprite takes the finished bytes of another list
 * as its content. SwfWriter::write() comes last: it places the movie fields before the tags,
 * optionally deflates them, and prefixes the eight-byte file header.
 */
#include "swf/SwfWriter.h"

#include <zlib.h>

namespace swf {

namespace {

constexpr int kCountBits = 5;
// Four bits can name a field width of at most 15, so colour transform values must lie between
// -16384 and 16383.
constexpr int kCxFormCountBits = 4;
// All six length bits set mark a long header, so 62 is the largest body size the short form can
// state.
constexpr int kShortLengthLimit = 63;
// Three signature bytes, one version byte and four length bytes.
constexpr int kHeaderBytes = 8;
constexpr uint32_t kKeyPressFlag = 0x20000;

} // namespace

// Sends the low `count` bits, highest first, and stores a byte whenever eight have gathered.
// Higher bits of `value` are ignored, which lets signedBits() pass a negative number as its two's
// complement. A count of 0 writes nothing.
void BitWriter::bits(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        pending_ = uint8_t((pending_ << 1) | ((value >> i) & 1));
        if (++pendingBits_ == 8) {
            out_.push_back(char(pending_));
            pending_ = 0;
            pendingBits_ = 0;
        }
    }
}

// Fills the unfinished byte with zero bits: after a 5-bit field it adds three. On a byte boundary
// it does nothing, so repeated calls are harmless.
void BitWriter::align() {
    if (pendingBits_ > 0) bits(0, 8 - pendingBits_);
}

// Aligns first, so a whole-byte field can directly follow bit fields; u16, u32, vu32 and string
// inherit this.
void BitWriter::u8(uint8_t value) {
    align();
    out_.push_back(char(value));
}

void BitWriter::u16(uint16_t value) {
    u8(uint8_t(value & 0xFF));
    u8(uint8_t(value >> 8));
}

void BitWriter::u32(uint32_t value) {
    u16(uint16_t(value & 0xFFFF));
    u16(uint16_t(value >> 16));
}

void BitWriter::bytes(const std::string& data) {
    align();
    out_ += data;
}

void BitWriter::string(const std::string& text) {
    bytes(text);
    u8(0);
}

// Writes seven bits per byte, lowest group first, with the top bit set while more follow. 300
// becomes 0xAC 0x02: the low group 44 plus 0x80, then 2. The loop tests at its end so that 0 still
// yields one byte.
void BitWriter::vu32(uint32_t value) {
    do {
        const uint8_t low = uint8_t(value & 0x7F);
        value >>= 7;
        u8(value ? uint8_t(low | 0x80) : low);
    } while (value);
}

// Pads the last partial byte before returning, so a call between two bit fields would split them.
// The result refers to the writer's own buffer: it changes with later writes and lives no longer
// than the writer.
const std::string& BitWriter::data() {
    align();
    return out_;
}

int BitWriter::signedBitsFor(const std::vector<int32_t>& values) {
    int needed = 1;
    for (int32_t v : values) {
        int n = 1;
        // A signed field of n bits holds -2^(n-1) up to 2^(n-1)-1. So -1 fits in one bit, 1 needs
        // two, and 9600 needs 15 because it is above 8191 but below 16384. The 64-bit shifts keep
        // the comparison free of overflow, and the width stops at 32.
        while (n < 32 && (v < -(int64_t(1) << (n - 1)) || v >= (int64_t(1) << (n - 1))))
            ++n;
        if (n > needed) needed = n;
    }
    return needed;
}

// Finds the first n with 2^n above the value: 5 gives 3, since 4 <= 5 < 8. The bound of 32 ends
// the loop for the largest values.
int BitWriter::unsignedBitsFor(uint32_t value) {
    int n = 0;
    while (n < 32 && (uint64_t(1) << n) <= value)
        ++n;
    return n;
}

// All four fields share the width of the neediest one. The default movie frame needs 15 bits for
// 9600, so it takes 5 + 4 * 15 = 65 bits, or nine bytes after padding. The five-bit width field
// reaches 31, so coordinates must fit in 31 signed bits. The end is left unaligned for the next
// whole-byte write to pad.
void writeRect(BitWriter& out, const Rect& rect) {
    out.align();
    const int n = BitWriter::signedBitsFor({rect.xMin, rect.xMax, rect.yMin, rect.yMax});
    out.bits(uint32_t(n), kCountBits);
    out.signedBits(rect.xMin, n);
    out.signedBits(rect.xMax, n);
    out.signedBits(rect.yMin, n);
    out.signedBits(rect.yMax, n);
}

void writeMatrix(BitWriter& out, const Matrix& m) {
    out.align();
    out.bits(m.hasScale, 1);
    if (m.hasScale) {
        const int n = BitWriter::signedBitsFor({m.scaleX, m.scaleY});
        out.bits(uint32_t(n), kCountBits);
        out.signedBits(m.scaleX, n);
        out.signedBits(m.scaleY, n);
    }
    out.bits(m.hasRotate, 1);
    if (m.hasRotate) {
        const int n = BitWriter::signedBitsFor({m.rotate0, m.rotate1});
        out.bits(uint32_t(n), kCountBits);
        out.signedBits(m.rotate0, n);
        out.signedBits(m.rotate1, n);
    }
    // The translation has no presence bit, so a zero width stands for none. A matrix without
    // scale, rotation or translation is thus seven zero bits, one byte once padded.
    if (m.translateX == 0 && m.translateY == 0) {
        out.bits(0, kCountBits);
        return;
    }
    const int n = BitWriter::signedBitsFor({m.translateX, m.translateY});
    out.bits(uint32_t(n), kCountBits);
    out.signedBits(m.translateX, n);
    out.signedBits(m.translateY, n);
}

// One width serves every multiplier and add that is present; a multiplier of 256 already needs ten
// bits. Without alpha the fourth channel neither affects the width nor is written.
void writeCxForm(BitWriter& out, const CxForm& cx, bool withAlpha) {
    out.align();
    const int channels = withAlpha ? 4 : 3;
    std::vector<int32_t> values;
    for (int i = 0; i < channels; ++i) {
        if (cx.hasMultiply) values.push_back(cx.multiply[i]);
        if (cx.hasAdd) values.push_back(cx.add[i]);
    }
    const int n = values.empty() ? 1 : BitWriter::signedBitsFor(values);
    // The add flag comes before the multiply flag, but the multiplier values come before the adds.
    // Swapping either pair would make a reader take one set for the other.
    out.bits(cx.hasAdd, 1);
    out.bits(cx.hasMultiply, 1);
    out.bits(uint32_t(n), kCxFormCountBits);
    if (cx.hasMultiply)
        for (int i = 0; i < channels; ++i)
            out.signedBits(cx.multiply[i], n);
    if (cx.hasAdd)
        for (int i = 0; i < channels; ++i)
            out.signedBits(cx.add[i], n);
}

std::string deflateBytes(const std::string& data) {
    // compressBound gives the worst-case size for the buffer; compress2 then replaces `size` with
    // the length used, and the string is cut to it.
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
              uLong(data.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

// The first 16 bits hold the code above six length bits. Code 43 with a 5-byte body gives 43 * 64
// + 5 = 2757. Codes must stay below 1024 to fit in the ten bits left.
void TagList::tag(int code, const std::string& body, bool longHeader) {
    BitWriter out;
    if (!longHeader && body.size() < size_t(kShortLengthLimit)) {
        out.u16(uint16_t((code << 6) | int(body.size())));
    } else {
        out.u16(uint16_t((code << 6) | kShortLengthLimit));
        out.u32(uint32_t(body.size()));
    }
    out.bytes(body);
    bytes_ += out.data();
}

// The claimed length is not compared with the body, so a mismatch shifts where a reader looks for
// the next tag.
void TagList::tagWithLength(int code, uint32_t length, const std::string& body) {
    BitWriter out;
    out.u16(uint16_t((code << 6) | kShortLengthLimit));
    out.u32(length);
    out.bytes(body);
    bytes_ += out.data();
}

void TagList::frameLabel(const std::string& name) {
    BitWriter out;
    out.string(name);
    tag(43, out.data());
}

void TagList::setBackgroundColor(uint8_t r, uint8_t g, uint8_t b) {
    tag(9, std::string{char(r), char(g), char(b)});
}

namespace {

// Shared body of the export, import and symbol class tags: a 16-bit count, then an id and a
// zero-terminated name per entry. The count field limits a list to 65535 entries.
std::string idNameList(const std::vector<std::pair<uint16_t, std::string>>& entries) {
    BitWriter out;
    out.u16(uint16_t(entries.size()));
    for (const auto& entry : entries) {
        out.u16(entry.first);
        out.string(entry.second);
    }
    return out.data();
}

} // namespace

void TagList::exportAssets(const std::vector<std::pair<uint16_t, std::string>>& entries) {
    tag(56, idNameList(entries));
}

void TagList::importAssets(const std::string& url,
                           const std::vector<std::pair<uint16_t, std::string>>& entries) {
    BitWriter out;
    out.string(url);
    out.bytes(idNameList(entries));
    tag(57, out.data());
}

void TagList::symbolClass(const std::vector<std::pair<uint16_t, std::string>>& entries) {
    tag(76, idNameList(entries));
}

void TagList::sceneAndFrameLabels(const std::vector<std::pair<uint32_t, std::string>>& scenes,
                                  const std::vector<std::pair<uint32_t, std::string>>& labels) {
    BitWriter out;
    // Both lists have the same form, a count followed by number and name pairs, and the scenes
    // must come first.
    for (const auto* list : {&scenes, &labels}) {
        out.vu32(uint32_t(list->size()));
        for (const auto& entry : *list) {
            out.vu32(entry.first);
            out.string(entry.second);
        }
    }
    tag(86, out.data());
}

void TagList::fileAttributes(uint8_t flags) {
    tag(69, std::string{char(flags), 0, 0, 0});
}

void TagList::placeObject(const PlaceObject& p) {
    BitWriter out;
    // Code 4 has no flag bits: the matrix is written whatever `hasMatrix` says, and a colour
    // transform shows only as extra bytes at the end of the body.
    if (p.code == 4) {
        out.u16(uint16_t(p.characterId));
        out.u16(p.depth);
        writeMatrix(out, p.matrix);
        if (p.hasCxForm) writeCxForm(out, p.cxform, false);
        tag(4, out.data());
        return;
    }
    // Each presence bit uses the same test as the field written further down. The two must change
    // together, or a reader would take one field's bytes for another's.
    out.bits(!p.clipActions.empty(), 1);
    out.bits(p.clipDepth >= 0, 1);
    out.bits(!p.name.empty(), 1);
    out.bits(p.ratio >= 0, 1);
    out.bits(p.hasCxForm, 1);
    out.bits(p.hasMatrix, 1);
    out.bits(p.characterId >= 0, 1);
    out.bits(p.move, 1);
    if (p.code == 70) {
        out.bits(0, 3);
        out.bits(0, 3); // image, class name, cache as bitmap
        out.bits(p.blendMode >= 0, 1);
        out.bits(!p.filterList.empty(), 1);
    }
    out.u16(p.depth);
    if (p.characterId >= 0) out.u16(uint16_t(p.characterId));
    if (p.hasMatrix) writeMatrix(out, p.matrix);
    if (p.hasCxForm) writeCxForm(out, p.cxform, true);
    if (p.ratio >= 0) out.u16(uint16_t(p.ratio));
    if (!p.name.empty()) out.string(p.name);
    if (p.clipDepth >= 0) out.u16(uint16_t(p.clipDepth));
    if (p.code == 70) {
        if (!p.filterList.empty()) out.bytes(p.filterList);
        if (p.blendMode >= 0) out.u8(uint8_t(p.blendMode));
    }
    if (!p.clipActions.empty()) {
        // The width chosen here applies to the combined flags, each record's flags and the closing
        // zero alike.
        auto flags = [&](uint32_t value) {
            if (p.wideEventFlags)
                out.u32(value);
            else
                out.u16(uint16_t(value));
        };
        out.u16(0);
        flags(p.allEventFlags);
        for (const ClipAction& action : p.clipActions) {
            flags(action.flags);
            const bool key = (action.flags & kKeyPressFlag) != 0;
            // The length covers the key code byte as well as the actions: ten action bytes with a
            // key give 11, and a delta of -3 makes that 8. The sum is signed 64-bit so that a
            // negative delta works.
            out.u32(uint32_t(int64_t(action.actions.size()) + (key ? 1 : 0) + action.lengthDelta));
            if (key) out.u8(action.keyCode);
            out.bytes(action.actions);
        }
        // Zero flags end the list, so a clip action with no flags set would read as its end.
        flags(0);
    }
    tag(p.code, out.data());
}

void TagList::removeObject(uint16_t characterId, uint16_t depth) {
    BitWriter out;
    out.u16(characterId);
    out.u16(depth);
    tag(5, out.data());
}

void TagList::removeObject2(uint16_t depth) {
    BitWriter out;
    out.u16(depth);
    tag(28, out.data());
}

void TagList::defineShape(uint16_t id, const Rect& bounds) {
    BitWriter out;
    out.u16(id);
    writeRect(out, bounds);
    out.u8(0); // fill styles
    out.u8(0); // line styles
    // With no styles, both index widths are zero. These 14 bits are padded to two bytes when the
    // body is fetched.
    out.bits(0, 4);
    out.bits(0, 4);
    out.bits(0, 6); // end of shape
    tag(2, out.data());
}

void TagList::defineBitsLossless(int code, uint16_t id, uint8_t format, uint16_t width, uint16_t height,
                                 const std::string& pixels, uint8_t tableSize) {
    BitWriter out;
    out.u16(id);
    out.u8(format);
    out.u16(width);
    out.u16(height);
    if (format == 3) out.u8(tableSize);
    out.bytes(deflateBytes(pixels));
    tag(code, out.data(), true);
}

void TagList::defineBitsJpeg(int code, uint16_t id, const std::string& data) {
    BitWriter out;
    out.u16(id);
    // The offset counts the image bytes up to the alpha data. It equals the whole size here, so no
    // alpha bytes follow.
    if (code == 35) out.u32(uint32_t(data.size()));
    out.bytes(data);
    tag(code, out.data(), true);
}

void TagList::bitmapData(uint16_t id, uint16_t width, uint16_t height, bool compressed,
                         const std::string& data, int64_t declaredLength) {
    BitWriter out;
    out.u16(id);
    out.u16(width);
    out.u16(height);
    out.u8(compressed ? 1 : 0);
    // The length refers to the data before deflating, even when the compressed form is written.
    out.u32(uint32_t(declaredLength >= 0 ? declaredLength : int64_t(data.size())));
    out.bytes(compressed ? deflateBytes(data) : data);
    tag(200, out.data(), true);
}

// The nested list is copied as it stands, so the caller must already have closed it with end().
void TagList::defineSprite(uint16_t id, uint16_t frameCount, const TagList& tags) {
    BitWriter out;
    out.u16(id);
    out.u16(frameCount);
    out.bytes(tags.bytes());
    tag(39, out.data(), true);
}

void TagList::nestedSprites(uint16_t firstId, int depth) {
    constexpr uint32_t kSpriteHeader = 2 + 4; // code and long length
    constexpr uint32_t kSpriteFields = 2 + 2; // id and frame count
    BitWriter out;
    for (int level = 0; level < depth; ++level) {
        const uint32_t inner = uint32_t(depth - level - 1);
        out.u16(uint16_t((39 << 6) | kShortLengthLimit));
        // Each length is computed ahead from the levels still to come, ten bytes apiece, which
        // avoids copying inner bodies again at every level. A depth of 3 gives 24, 14 and 4. No
        // other tags are put inside the sprites, or these sums would no longer hold.
        out.u32(kSpriteFields + inner * (kSpriteHeader + kSpriteFields));
        out.u16(uint16_t(firstId + level));
        out.u16(1);
    }
    bytes_ += out.data();
}

void TagList::chainedSprites(uint16_t firstId, int count) {
    for (int i = 0; i < count; ++i) {
        TagList frame;
        // With firstId 10 and count 3, sprite 10 places 11, 11 places 12, and 12 gets only its
        // frame and end tags.
        if (i + 1 < count) {
            PlaceObject place;
            place.characterId = firstId + i + 1;
            frame.placeObject(place);
        }
        frame.showFrame();
        frame.end();
        defineSprite(uint16_t(firstId + i), 1, frame);
    }
}

void TagList::doAction(const std::string& actions) {
    tag(12, actions);
}

namespace {

void writeSoundInfo(BitWriter& out, bool syncStop, int loops) {
    out.bits(0, 2);
    out.bits(syncStop ? 1 : 0, 1);
    out.bits(0, 1); // no multiple
    out.bits(0, 1); // envelope
    out.bits(loops > 0 ? 1 : 0, 1);
    out.bits(0, 2); // out and in points
    // The loop count is present only when its flag bit above was set; both use the same test.
    if (loops > 0) out.u16(uint16_t(loops));
}

void writeButtonRecords(BitWriter& out, const std::vector<ButtonRecord>& records, bool second) {
    for (const ButtonRecord& record : records) {
        out.u8(record.states);
        out.u16(record.characterId);
        out.u16(record.depth);
        writeMatrix(out, record.matrix);
        if (second) writeCxForm(out, record.cxform, true);
    }
    // A zero states byte closes the records, so a record must have at least one state set.
    out.u8(0);
}

} // namespace

void TagList::defineSound(uint16_t id, int format, int rateIndex, bool sixteenBits, bool stereo,
                          uint32_t sampleCount, const std::string& data) {
    BitWriter out;
    out.u16(id);
    out.bits(uint32_t(format), 4);
    out.bits(uint32_t(rateIndex), 2);
    out.bits(sixteenBits ? 1 : 0, 1);
    out.bits(stereo ? 1 : 0, 1);
    out.u32(sampleCount);
    out.bytes(data);
    tag(14, out.data());
}

void TagList::startSound(uint16_t id, bool syncStop, int loops) {
    BitWriter out;
    out.u16(id);
    writeSoundInfo(out, syncStop, loops);
    tag(15, out.data());
}

void TagList::defineButton(uint16_t id, const std::vector<ButtonRecord>& records,
                           const std::string& actions) {
    BitWriter out;
    out.u16(id);
    writeButtonRecords(out, records, false);
    out.bytes(actions);
    tag(7, out.data());
}

void TagList::defineButton2(uint16_t id, bool trackAsMenu, const std::vector<ButtonRecord>& records,
                            const std::vector<ButtonAction>& actions) {
    BitWriter records2;
    writeButtonRecords(records2, records, true);
    BitWriter out;
    out.u16(id);
    out.u8(trackAsMenu ? 1 : 0);
    // The offset counts from its own field to the first condition action.
    out.u16(actions.empty() ? 0 : uint16_t(2 + records2.data().size()));
    out.bytes(records2.data());
    for (size_t i = 0; i < actions.size(); ++i) {
        const bool last = i + 1 == actions.size();
        // The distance to the next action covers this size field and the conditions, two bytes
        // each, plus the code: 10 bytes of code give 14. Zero marks the last one.
        out.u16(last ? 0 : uint16_t(4 + actions[i].actions.size()));
        out.u16(actions[i].conditions);
        out.bytes(actions[i].actions);
    }
    tag(34, out.data());
}

void TagList::defineButtonSound(uint16_t buttonId, const ButtonSound (&sounds)[4]) {
    BitWriter out;
    out.u16(buttonId);
    for (const ButtonSound& sound : sounds) {
        out.u16(sound.soundId);
        // An id of zero stands alone, without sound settings, so an unused transition takes two
        // bytes.
        if (sound.soundId) writeSoundInfo(out, sound.syncStop, sound.loops);
    }
    tag(17, out.data());
}

void TagList::soundStreamHead(int code, int format, int rateIndex, bool sixteenBits, bool stereo,
                              uint16_t samplesPerBlock) {
    BitWriter out;
    for (int i = 0; i < 2; ++i) { // the playback and the stream settings
        // The first byte leaves its top four bits zero; only the second carries the format. The
        // other settings are the same in both.
        out.bits(i == 0 ? 0 : uint32_t(format), 4);
        out.bits(uint32_t(rateIndex), 2);
        out.bits(sixteenBits ? 1 : 0, 1);
        out.bits(stereo ? 1 : 0, 1);
    }
    out.u16(samplesPerBlock);
    tag(code, out.data());
}

void TagList::doInitAction(uint16_t spriteId, const std::string& actions) {
    BitWriter out;
    out.u16(spriteId);
    out.bytes(actions);
    tag(59, out.data());
}

std::string SwfWriter::write() const {
    BitWriter body;
    writeRect(body, frame);
    body.u16(frameRate);
    body.u16(frameCount);
    body.bytes(tags.bytes());
    const std::string& bodyBytes = body.data();
    BitWriter header;
    header.bytes(compressed ? "CWS" : "FWS");
    header.u8(version);
    // The length is that of the uncompressed movie, header included, even when the body is
    // deflated.
    header.u32(uint32_t(declaredLength >= 0 ? declaredLength : int64_t(kHeaderBytes + bodyBytes.size())));
    // Only the body is deflated; the eight header bytes stay plain so that a reader can tell the
    // form from the signature.
    return header.data() + (compressed ? deflateBytes(bodyBytes) : bodyBytes);
}

} // namespace swf
