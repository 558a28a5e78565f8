// Seeds of the Flash player's movie reader: movies of every tag it reads, plain and compressed, and the
// damaged movies that must be refused without harm.
#include "SeedFolders.h"

#include "swf/SampleMovies.h"
#include "swf/SwfWriter.h"

namespace fuzzseeds {

// Whole movies go to folders.seed, damaged or extreme ones to folders.regression, all under the
// same target name. Each movie has its own writer, so ids need to differ only within one movie.
void writeSwfSeeds(const SeedFolders& folders) {
    const std::string plain = swf::everyTagMovie(false);
    folders.seed("swf_movie", "every-tag.swf", plain);
    const std::string compressed = swf::everyTagMovie(true);
    folders.seed("swf_movie", "every-tag-compressed.swf", compressed);
    // Cuts at many places, inside tags and between them.
    for (size_t cut = 0; cut < plain.size(); cut += 17)
        folders.regression("swf_movie", "cut-" + std::to_string(cut) + ".swf", plain.substr(0, cut));
    // The first cut is the empty file, and the strict bound keeps the whole movie out of the cuts.
    // From 17 on each cut falls in the zlib stream, because only the first eight bytes of a
    // compressed movie are stored plain.
    for (size_t cut = 0; cut < compressed.size(); cut += 17)
        folders.regression("swf_movie", "compressed-cut-" + std::to_string(cut) + ".swf",
                           compressed.substr(0, cut));

    swf::SwfWriter pastEnd;
    // The count 6 takes in the literal's closing zero, so the string itself is whole and only the
    // stated length of 100000 is wrong.
    pastEnd.tags.tagWithLength(43, 100000, std::string("label", 6));
    folders.regression("swf_movie", "tag-past-the-end.swf", pastEnd.write());

    std::string corrupt = compressed;
    // Starting at 20 keeps the header and the first compressed bytes, so the reader gets as far as
    // inflating. The exclusive or with 0x55 changes every byte it touches, here 20, 27, 34 and so
    // on.
    for (size_t i = 20; i < corrupt.size(); i += 7)
        corrupt[i] = char(corrupt[i] ^ 0x55);
    folders.regression("swf_movie", "corrupt-zlib.swf", corrupt);

    swf::SwfWriter huge;
    // The sides are the largest that 16 bits hold: 4,294,836,225 pixels claimed over 64 bytes. At
    // four bytes a pixel that size no longer fits 32 bits.
    huge.tags.defineBitsLossless(36, 1, 5, 65535, 65535, std::string(64, '\0'));
    huge.tags.defineBitsLossless(20, 5, 7, 65535, 65535, std::string(64, '\0')); // a format not decoded
    // Four bytes of data stand against a claim of 0xFFFFFFFF, the most that 32 bits can state. The
    // next call repeats this with the flag set.
    huge.tags.bitmapData(2, 8, 8, false, std::string(4, '\0'), 0xFFFFFFFFll);
    huge.tags.bitmapData(3, 8, 8, true, std::string(4, '\0'), 0xFFFFFFFFll);
    // Four colours of three bytes each, then one row of a single pixel padded to four bytes. The
    // pixel's index is 200, far past the last colour, 3.
    std::string palette;
    for (int i = 0; i < 4; ++i)
        palette += std::string{char(i), char(i), char(i)};
    palette += std::string{char(200), 0, 0, 0};
    huge.tags.defineBitsLossless(20, 4, 3, 1, 1, palette, 3);
    folders.regression("swf_movie", "huge-sizes-and-counts.swf", huge.write());

    // Tags whose stated length runs far past the file, so that only the data itself bounds the bitmaps.
    swf::BitWriter claim;
    // The same fields that bitmapData takes, written by hand so that the tag around them can state
    // its own length: id 6, 8 by 8, the flag, then a claim of 0x60000000 bytes before a small
    // deflated block.
    claim.u16(6);
    claim.u16(8);
    claim.u16(8);
    claim.u8(1);
    claim.u32(0x60000000);
    claim.bytes(swf::deflateBytes(std::string(64, '\x11')));
    swf::SwfWriter longClaim;
    longClaim.tags.tagWithLength(200, 100000000, claim.data());
    folders.regression("swf_movie", "bitmap-data-past-the-file.swf", longClaim.write());
    swf::SwfWriter longAction;
    // The braces make a string of exactly two bytes, 7 and 0; a literal without a count would end
    // before the zero.
    longAction.tags.tagWithLength(12, 100000000, std::string{0x07, 0x00});
    folders.regression("swf_movie", "action-past-the-file.swf", longAction.write());

    swf::SwfWriter nested;
    // A reader that calls itself for a sprite inside a sprite would need a stack frame for each
    // level.
    nested.tags.nestedSprites(1, 100000);
    folders.regression("swf_movie", "nested-sprites.swf", nested.write());

    // Shapes of every tag kind, with a curve, new styles and a fill index past the styles, and cut copies.
    swf::SwfWriter shapes;
    const uint8_t red[4] = {255, 0, 0, 255};
    // The tag code doubles as the shape's id, which keeps the four shapes of this movie apart.
    for (int code : {2, 22, 32, 83}) {
        swf::Shape shape = swf::Shape::filledRectangle(code, uint16_t(code), swf::Rect{0, 400, 0, 400}, red);
        shape.lines.emplace_back();
        swf::ShapeRecord curve;
        curve.kind = swf::ShapeRecord::CURVE;
        curve.cx = curve.cy = 40;
        curve.x = 40;
        curve.y = -40;
        swf::ShapeRecord restyle;
        restyle.newStyles = true;
        restyle.fills = shape.fills;
        restyle.fill0 = 9;
        restyle.line = 1;
        // The style change goes in before the curve, so the curve is read with fill index 9 in
        // force.
        shape.records.push_back(restyle);
        shape.records.push_back(curve);
        shapes.tags.defineShape(shape);
    }
    shapes.tags.showFrame();
    shapes.tags.end();
    const std::string shapeMovie = shapes.write();
    folders.seed("swf_movie", "shapes.swf", shapeMovie);
    // The name carries the offset: shapes-cut-22.swf holds the first 22 bytes.
    for (size_t cut = 0; cut < shapeMovie.size(); cut += 11)
        folders.regression("swf_movie", "shapes-cut-" + std::to_string(cut) + ".swf",
                           shapeMovie.substr(0, cut));

    // Morph shapes of both tags with every fill kind, line fills, end shapes with fewer or no edges, and
    // video streams with their frames; and cut copies.
    swf::SwfWriter morphs;
    const uint8_t blue[4] = {0, 0, 255, 128};
    swf::MorphShape solid =
        swf::MorphShape::rectangles(46, 1, swf::Rect{0, 400, 0, 400}, swf::Rect{0, 800, 0, 200}, red, blue);
    solid.lines.emplace_back();
    // Style indexes count from 1, so this picks the line style just added; 0 would mean no line.
    solid.startRecords[0].line = 1;
    morphs.tags.defineMorphShape(solid);
    swf::MorphShape styled = solid;
    styled.code = 84;
    styled.id = 2;
    swf::MorphFillStyle gradient;
    gradient.type = 0x12;
    gradient.gradients.resize(3);
    gradient.endMatrix.hasScale = true;
    // Matrix scales are 16.16 fixed point, so 0x8000 is one half.
    gradient.endMatrix.scaleX = 0x8000;
    swf::MorphFillStyle bitmap;
    bitmap.type = 0x41;
    // Id 1 is the solid morph shape above, and this movie defines no bitmap, so the fill names a
    // character of the wrong kind.
    bitmap.bitmapId = 1;
    styled.fills = {gradient, bitmap, solid.fills[0]};
    styled.lines[0].hasFill = true;
    styled.lines[0].join = 2;
    styled.lines[0].fill = gradient;
    // The third of the three fills, the solid one; its place in the list above must stay in step
    // with this index.
    styled.startRecords[0].fill0 = 3;
    morphs.tags.defineMorphShape(styled);
    swf::MorphShape fewer = solid;
    fewer.id = 3;
    // Only the end shape is shortened, so its records run out while the start shape still has some
    // to pair.
    fewer.endRecords.resize(3);
    morphs.tags.defineMorphShape(fewer);
    swf::MorphShape none = solid;
    none.id = 4;
    none.endRecords.clear();
    morphs.tags.defineMorphShape(none);
    morphs.tags.defineVideoStream(5, 3, 320, 240, 1, true, 2);
    morphs.tags.videoFrame(5, 0, std::string(12, '\x33'));
    // Frame 7 lies past the three frames the stream was defined with, and the next call names id
    // 1, which is a morph shape and not a stream.
    morphs.tags.videoFrame(5, 7, std::string(4, '\x00'));
    morphs.tags.videoFrame(1, 0, std::string(4, '\x00'));
    morphs.tags.showFrame();
    morphs.tags.end();
    const std::string morphMovie = morphs.write();
    folders.seed("swf_movie", "morphs-and-video.swf", morphMovie);
    for (size_t cut = 0; cut < morphMovie.size(); cut += 7)
        folders.regression("swf_movie", "morphs-cut-" + std::to_string(cut) + ".swf",
                           morphMovie.substr(0, cut));

    // Fonts of every kind with info, zones, static text and text fields over them, and cut copies.
    swf::SwfWriter texts;
    swf::Font font;
    font.name = "Face";
    font.hasLayout = true;
    for (uint16_t code : {uint16_t('A'), uint16_t('B')}) {
        swf::FontGlyph glyph;
        glyph.code = code;
        glyph.advance = 500;
        glyph.records = swf::rectangleRecords(swf::Rect{0, 400, -400, 0});
        font.glyphs.push_back(glyph);
    }
    font.kerning.push_back({'A', 'B', -20});
    // One font object serves all three rounds, with only its code and id changed. Text and field
    // take the next two ids, giving 10, 11, 12, then 48, 49, 50, then 75, 76, 77, so none clash.
    for (int code : {10, 48, 75}) {
        font.code = code;
        font.id = uint16_t(code);
        texts.tags.tag(code, swf::fontBody(font));
        texts.tags.tag(62, swf::fontInfoBody(62, font));
        // One entry for each of the two glyphs: the first has a zone, the second has none.
        texts.tags.tag(73, swf::alignZonesBody(font.id, 1, {{{0.5f, 2.0f}}, {}}));
        texts.tags.tag(88, swf::fontNameBody(font.id, "Face", "none"));
        swf::Text text;
        text.code = code == 10 ? 11 : 33;
        text.id = uint16_t(code + 1);
        swf::TextRecord run;
        run.fontId = code;
        run.height = 400;
        run.hasColor = run.hasX = run.hasY = true;
        // The font has glyphs 0 and 1 only, so index 7 is past its end.
        run.glyphs = {{0, 200}, {1, 300}, {7, 100}};
        text.records = {run, run};
        texts.tags.tag(text.code, swf::textBody(text));
        texts.tags.tag(74, swf::csmTextSettingsBody(text.id, 1, 2, 0x10000, 0x10000));
        swf::EditText field;
        field.id = uint16_t(code + 2);
        field.bounds = swf::Rect{0, 2000, 0, 400};
        field.fontId = code;
        field.hasColor = field.multiline = field.html = field.hasText = field.hasLayout = true;
        field.maxLength = 40;
        field.variable = "score";
        // The markup is 48 characters long, over the field's limit of 40, while the text it shows,
        // "AB & BA", has only 7.
        field.text = "<p><b>AB</b> &amp; <font size=\"+2\">BA</font></p>";
        texts.tags.tag(37, swf::editTextBody(field));
        texts.tags.tag(74, swf::csmTextSettingsBody(field.id, 1, 1, 0, 0));
    }
    texts.tags.showFrame();
    texts.tags.end();
    const std::string textMovie = texts.write();
    folders.seed("swf_movie", "fonts-and-texts.swf", textMovie);
    for (size_t cut = 0; cut < textMovie.size(); cut += 13)
        folders.regression("swf_movie", "fonts-cut-" + std::to_string(cut) + ".swf",
                           textMovie.substr(0, cut));

    swf::SwfWriter self;
    // The import names fuzz.swf and not the file name below, so the movie meets itself only where
    // it is read under that name.
    self.tags.importAssets("fuzz.swf", {{1, "itself"}});
    folders.regression("swf_movie", "imports-itself.swf", self.write());
}

} // namespace fuzzseeds
