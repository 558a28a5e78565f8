// Seeds of the shape style and filter list readers: a tag-type byte, then styles of every kind.
#include "SeedFolders.h"

#include "swf/SwfWriter.h"

namespace fuzzseeds {

// Writes one style list field by field, stores it whole, then stores prefixes of it so that a
// reader meets the end of the data in many different fields.
void writeShapeStyleSeeds(const SeedFolders& folders) {
    swf::BitWriter out;
    out.u8(1); // DefineShape2
    out.u8(0x00);
    out.bytes("\x10\x20\x30");
    out.u16(40);
    out.bytes("\x01\x02\x03");
    out.u8(0x10);
    swf::writeMatrix(out, swf::Matrix{});
    // The count of gradient records must match the bytes after it: two records of four bytes, a
    // ratio and an RGB colour, make eight.
    out.u8(2);
    out.bytes(std::string("\x00\xFF\x00\x00\xFF\x00\x00\xFF", 8));
    out.u16(20);
    out.bytes("\x04\x05\x06");
    out.u8(0x13);
    swf::writeMatrix(out, swf::Matrix{});
    out.u8(1);
    out.bytes(std::string("\x00\x01\x02\x03", 4));
    out.u16(0x0100);
    out.u16(20);
    out.bytes("\x07\x08\x09");
    out.u8(0x41);
    out.u16(7);
    swf::writeMatrix(out, swf::Matrix{});
    out.u16(60);
    out.bytes("\x0A\x0B\x0C");
    const std::string styles = out.data();
    folders.seed("shape_styles", "styles.bin", styles);
    // Prefixes of 1, 6, 11 and so on bytes; the full list is never among them.
    for (size_t cut = 1; cut < styles.size(); cut += 5)
        folders.regression("shape_styles", "cut-" + std::to_string(cut) + ".bin", styles.substr(0, cut));
    folders.regression("shape_styles", "huge-counts.bin", std::string("\x02\x10\x00\xFF\xFF\xFF\x0F", 7));
}

} // namespace fuzzseeds
