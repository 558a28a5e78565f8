/*
 * Builds small SWF movies in memory, loads them and checks how their placing, removing, background
 * and action tags were parsed and what they do. The tests take tags from a frame's playlist and
 * run them directly with execute or executeStateReverse, so playback never advances. The clip they
 * run on records each call, and tests read those records by index, which makes the order of
 * execution part of what is checked. Parsing faults and failed undos are checked through the exact
 * text of the log.
 */
#include "MovieFixture.h"
#include "RecordingClip.h"

#include "plume/as2/DoAction.h"
#include "plume/movie/ControlTags.h"
#include "plume/render/Effect.h"
#include "plume/script/ASScriptFunction.h"
#include "plume/script/ClassIds.h"

#include <cstring>

namespace {

using plumetest::RecordingClip;

class PlumeControlTagsTest : public plumetest::MovieTest {
protected:
    // Writes the End tag itself, so a test adds all its tags first and calls this once per writer.
    // A test that loads several movies passes a different path for each.
    plume::MovieDefImpl* read(swf::SwfWriter& writer, const std::string& path = "movie.swf") {
        writer.tags.end();
        return load(writer.write(), path);
    }
    // Gives null when the frame has no playlist or the index is past its end. The tests cast the
    // result with static_cast, which checks nothing, so the index must match the order in which
    // the tags were written.
    static plume::ExecuteTag* tagAt(plume::MovieDefImpl* movie, int frame, int index) {
        const plume::MovieDefinition::FrameList* list = movie->getPlaylist(frame);
        return list && index < list->size() ? (*list)[index] : nullptr;
    }
    // Takes pixels and stores twips, 20 to a pixel: translation(10, 20) writes 200 and 400, and
    // the recorded matrix is expected to read 10 and 20 again.
    static swf::Matrix translation(int x, int y) {
        swf::Matrix m;
        m.translateX = x * 20;
        m.translateY = y * 20;
        return m;
    }
    // The class id is tested before the static_cast, so a handler that is no script function gives
    // null instead of a bad pointer.
    static plume::ASScriptFunction* handler(const plume::swf_event* event) {
        plume::ASObject* object = event->handler.toObject();
        return object && object->is(plume::CLASS_SCRIPT_FUNCTION)
                   ? static_cast<plume::ASScriptFunction*>(object)
                   : nullptr;
    }
    // The bytes of code the event's handler runs: all of its record's.
    static int handlerLength(const plume::swf_event* event) {
        // A function that starts anywhere but at 0 gives -1, so a matching length also proves that
        // the code begins at the start of its buffer.
        plume::ASScriptFunction* function = handler(event);
        return function && function->getStart() == 0 ? function->getLength() : -1;
    }
    // GoogleTest builds a new fixture for each test, so the recorded calls start empty and index 0
    // is the test's own first call.
    plume::smart_ptr<RecordingClip> clip{new RecordingClip(player.get())};
};

TEST_F(PlumeControlTagsTest, DepthIdsOfPlacingTags) {
    swf::SwfWriter writer;
    swf::PlaceObject second;
    second.depth = 3;
    second.characterId = 7;
    writer.tags.placeObject(second);
    swf::PlaceObject first;
    first.code = 4;
    first.depth = 3;
    first.characterId = 7;
    writer.tags.placeObject(first);
    swf::PlaceObject move;
    move.move = true;
    move.depth = 3;
    writer.tags.placeObject(move);
    plume::MovieDefImpl* movie = read(writer);
    // The depth sits above the low 16 bits and the character id in them. Only the tag with code 4
    // gives its id: 3 << 16 | 7 is 0x30007, while the other placing tag fills the low bits with
    // 0xFFFF. A pure move neither adds nor replaces, hence -1 below.
    EXPECT_EQ(tagAt(movie, 0, 0)->getDepthIdOfReplaceOrAddTag(), 0x3FFFF);
    EXPECT_EQ(tagAt(movie, 0, 1)->getDepthIdOfReplaceOrAddTag(), 0x30007);
    EXPECT_EQ(tagAt(movie, 0, 2)->getDepthIdOfReplaceOrAddTag(), -1);
    EXPECT_TRUE(tagAt(movie, 0, 2)->isPlaceTag());
    EXPECT_EQ(tagAt(movie, 0, 2)->getDepth(), 3);
}

TEST_F(PlumeControlTagsTest, AMoveUndoneRestoresThePreviousMatrixOrTheIdentity) {
    swf::SwfWriter writer;
    swf::PlaceObject place;
    place.depth = 1;
    place.characterId = 2;
    place.hasMatrix = true;
    place.matrix = translation(10, 20);
    writer.tags.placeObject(place);
    swf::PlaceObject move;
    move.move = true;
    move.depth = 1;
    move.hasMatrix = true;
    move.matrix = translation(30, 40);
    writer.tags.placeObject(move);
    // Keeps the matrix of the move and changes only the depth, so an undo that wrongly used the
    // tag's own matrix would show 30 instead of 0.
    swf::PlaceObject lonely = move;
    lonely.depth = 9;
    writer.tags.placeObject(lonely);
    plume::MovieDefImpl* movie = read(writer);

    tagAt(movie, 0, 1)->execute(clip.get());
    ASSERT_EQ(clip->calls.size(), 1u);
    EXPECT_EQ(clip->calls[0].what, "move");
    EXPECT_EQ(clip->calls[0].matrix.tx, 30);
    EXPECT_FALSE(clip->calls[0].hasCxForm) << "a move without colour transform passes none";

    // Undoing does not depend on having executed: the tag at depth 9 never ran forward, yet its
    // undo still issues a move.
    tagAt(movie, 0, 1)->executeStateReverse(clip.get(), 0);
    tagAt(movie, 0, 2)->executeStateReverse(clip.get(), 0);
    ASSERT_EQ(clip->calls.size(), 3u);
    EXPECT_EQ(clip->calls[1].matrix.tx, 10) << "the matrix placed before at that depth";
    EXPECT_EQ(clip->calls[1].matrix.ty, 20);
    EXPECT_EQ(clip->calls[2].matrix.tx, 0) << "the identity where nothing was placed before";
    EXPECT_EQ(clip->calls[2].matrix.a, 1);
    EXPECT_TRUE(clip->calls[2].hasCxForm);
}

TEST_F(PlumeControlTagsTest, PlacesAndReplacesByTheirFlags) {
    swf::SwfWriter writer;
    swf::PlaceObject place;
    place.depth = 4;
    place.characterId = 2;
    place.hasMatrix = true;
    place.matrix = translation(5, 6);
    place.name = "menu";
    writer.tags.placeObject(place);
    // The move flag together with a character id means replace. The flag alone means move, and an
    // id alone means add.
    swf::PlaceObject replace;
    replace.move = true;
    replace.depth = 4;
    replace.characterId = 3;
    writer.tags.placeObject(replace);
    swf::PlaceObject old;
    old.code = 4;
    old.depth = 5;
    old.characterId = 8;
    writer.tags.placeObject(old);
    plume::MovieDefImpl* movie = read(writer);
    for (int i = 0; i < 3; ++i)
        tagAt(movie, 0, i)->execute(clip.get());
    ASSERT_EQ(clip->calls.size(), 3u);
    EXPECT_EQ(clip->calls[0].what, "add");
    EXPECT_EQ(clip->calls[0].name, "menu");
    EXPECT_TRUE(clip->calls[0].replaceIfPresent);
    EXPECT_EQ(clip->calls[1].what, "replace");
    EXPECT_EQ(clip->calls[1].id, 3);
    EXPECT_EQ(clip->calls[1].matrix.tx, 5) << "a replace without matrix keeps the depth's previous one";
    EXPECT_EQ(clip->calls[2].what, "add");
    EXPECT_FALSE(clip->calls[2].replaceIfPresent) << "PlaceObject does not replace";
    EXPECT_FALSE(clip->calls[2].hasCxForm) << "its body ends after the matrix";

    // The undo of an add is a remove. The code 4 tag passes its character id, 8, and the other
    // passes -1, leaving the depth alone to pick the object.
    tagAt(movie, 0, 2)->executeStateReverse(clip.get(), 0);
    tagAt(movie, 0, 0)->executeStateReverse(clip.get(), 0);
    EXPECT_EQ(clip->calls[3].what, "remove");
    EXPECT_EQ(clip->calls[3].id, 8);
    EXPECT_EQ(clip->calls[4].id, -1);
    // The message names the frame and depth searched, 0 and 4. The add at depth 4 stands in that
    // same frame and does not count as a previous tag.
    tagAt(movie, 0, 1)->executeStateReverse(clip.get(), 0);
    EXPECT_TRUE(logged("reverse REPLACE can't find previous replace or add tag(0, 4)\n"));
}

TEST_F(PlumeControlTagsTest, ClipActionsTakeTheFlagWidthOfTheVersionAndTheKeyCode) {
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        swf::SwfWriter writer;
        writer.version = uint8_t(version);
        swf::PlaceObject place;
        place.depth = 1;
        place.characterId = 1;
        place.wideEventFlags = version >= 6;
        swf::ClipAction load;
        // Two bits in one record make two events, which is why a single record yields two entries
        // in the list below.
        load.flags = 0x1 | 0x800; // onLoad and onRelease
        load.actions = std::string{0x07, 0x00};
        place.clipActions.push_back(load);
        if (version >= 6) {
            swf::ClipAction key;
            // This bit lies above the low 16, so it fits only the wide flags written from version
            // 6 on.
            key.flags = 0x20000;
            key.keyCode = 13;
            key.actions = std::string{0x07, 0x06, 0x04, 0x00}; // 4 bytes of code: length 5 with the key
            place.clipActions.push_back(key);
        }
        writer.tags.placeObject(place);
        plume::MovieDefImpl* movie = read(writer, "swf" + std::to_string(version));
        auto* tag = static_cast<plume::PlaceObject2*>(tagAt(movie, 0, 0));
        ASSERT_TRUE(tag);
        const plume::array<plume::swf_event*>& events = tag->getClipActions();
        ASSERT_EQ(events.size(), version >= 6 ? 3 : 2);
        EXPECT_EQ(events[0]->eventId, 10); // onLoad
        EXPECT_EQ(events[1]->eventId, 2);  // onRelease
        EXPECT_EQ(handlerLength(events[0]), 2);
        EXPECT_EQ(handler(events[0])->getCode().data(), handler(events[1])->getCode().data())
            << "the events of one record share its code";
        if (version >= 6) {
            EXPECT_EQ(events[2]->eventId, 8); // onKeyPress
            EXPECT_EQ(events[2]->keyCode, 13);
            EXPECT_EQ(handlerLength(events[2]), 4);
        }
        // A wrong flag width would shift everything read after it; an empty log shows that both
        // layouts were read without complaint.
        EXPECT_TRUE(host.lines.empty());
    }
}

TEST_F(PlumeControlTagsTest, AClipEventOfTheWrongLengthEndsTheList) {
    swf::SwfWriter writer;
    swf::PlaceObject place;
    place.depth = 1;
    place.characterId = 1;
    swf::ClipAction good;
    good.flags = 0x2;
    good.actions = std::string{0x07, 0x00};
    swf::ClipAction bad = good;
    // The record states 2 + 3 = 5 bytes, but its code ends after 2. The mismatch drops this record
    // and the sound one after it, leaving one event.
    bad.lengthDelta = 3;
    place.clipActions = {good, bad, good};
    writer.tags.placeObject(place);
    writer.tags.frameLabel("after");
    plume::MovieDefImpl* movie = read(writer);
    auto* tag = static_cast<plume::PlaceObject2*>(tagAt(movie, 0, 0));
    EXPECT_EQ(tag->getClipActions().size(), 1);
    EXPECT_TRUE(logged("swf_event::read(), event_length = 5, but read 2\n"));
    int frame = -1;
    EXPECT_TRUE(movie->getLabeledFrame(plume::StringI(plume::String("after")), &frame))
        << "the next tag is read";
}

TEST_F(PlumeControlTagsTest, PlaceObject3CarriesBlendModeAndFilters) {
    swf::SwfWriter writer;
    swf::PlaceObject place;
    place.code = 70;
    place.depth = 2;
    place.characterId = 4;
    place.blendMode = 3;
    swf::BitWriter filters;
    filters.u8(2);
    filters.u8(1); // blur
    // Blur sizes are 16.16 fixed point: 0x50000 is 5 and 0x28000 is 2.5.
    filters.u32(0x50000);
    filters.u32(0x28000);
    // Five bits of passes and three of padding fill one byte, so the next filter's id starts on a
    // byte boundary.
    filters.bits(2, 5);
    filters.bits(0, 3);
    filters.u8(6); // colour matrix, offsets of 255
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            // Each factor holds its own position, row * 4 + column, so a transposed matrix shows.
            const float value = column == 4 ? 255.0f : float(row * 4 + column);
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            filters.u32(bits);
        }
    }
    place.filterList = filters.data();
    writer.tags.placeObject(place);
    plume::MovieDefImpl* movie = read(writer);
    auto* tag = static_cast<plume::PlaceObject2*>(tagAt(movie, 0, 0));
    ASSERT_TRUE(tag && tag->getEffect());
    const plume::Effect& effect = *tag->getEffect();
    EXPECT_EQ(effect.blendMode, 3);
    ASSERT_EQ(effect.filters.size(), 2);
    EXPECT_EQ(effect.filters[0].kind, plume::Filter::BLUR);
    EXPECT_EQ(effect.filters[0].blurX, 5);
    EXPECT_EQ(effect.filters[0].blurY, 2.5f);
    EXPECT_EQ(effect.filters[0].blurPasses, 2);
    EXPECT_EQ(effect.filters[1].kind, plume::Filter::COLOR_MATRIX);
    // The file stores rows of five and the effect stores columns of four: index 1 is row 1, column
    // 0, which holds 4. Index 16 is the first offset, 255 / 256, exact in a float and so fit for
    // EXPECT_EQ.
    EXPECT_EQ(effect.filters[1].colorMatrix[1], 4) << "factors column by column";
    EXPECT_EQ(effect.filters[1].colorMatrix[4], 1);
    EXPECT_EQ(effect.filters[1].colorMatrix[16], 0.99609375f) << "offsets over 256";
}

TEST_F(PlumeControlTagsTest, RemovingAndTheBackgroundColour) {
    swf::SwfWriter writer;
    writer.tags.removeObject(7, 3);
    writer.tags.removeObject2(4);
    writer.tags.setBackgroundColor(10, 20, 30);
    plume::MovieDefImpl* movie = read(writer);
    tagAt(movie, 0, 0)->execute(clip.get());
    tagAt(movie, 0, 1)->execute(clip.get());
    ASSERT_EQ(clip->calls.size(), 2u);
    EXPECT_EQ(clip->calls[0].id, 7);
    EXPECT_EQ(clip->calls[0].depth, 3);
    EXPECT_EQ(clip->calls[1].id, -1);
    EXPECT_TRUE(tagAt(movie, 0, 1)->isRemoveTag());
    // No tag in this movie places anything at depth 4, so the undo has nothing to restore and logs
    // the frame and depth it was given.
    tagAt(movie, 0, 1)->executeStateReverse(clip.get(), 2);
    EXPECT_TRUE(logged("reverse REMOVE can't find previous replace or add tag(2, 4)\n"));
    clip->backgroundAlpha = 0.5f;
    tagAt(movie, 0, 2)->execute(clip.get());
    EXPECT_EQ(clip->background.r, 10);
    EXPECT_EQ(clip->background.b, 30);
    // The tag carries only red, green and blue; the alpha comes from the clip. Half of 255 is
    // 127.5 and 128 is expected, so truncating would fail here.
    EXPECT_EQ(clip->background.a, 128);
}

TEST_F(PlumeControlTagsTest, ActionTagsHandTheirCodeToTheClip) {
    swf::SwfWriter writer;
    // The zero in the push record's length must not be taken for the End action; only the last
    // byte ends the code.
    writer.tags.doAction(std::string{0x07, char(0x96), 0x02, 0x00, 0x05, 0x01, 0x00});
    writer.tags.doInitAction(3, std::string{0x06, 0x00});
    plume::MovieDefImpl* movie = read(writer);
    plume::ExecuteTag* action = tagAt(movie, 0, 0);
    ASSERT_TRUE(action && action->isActionTag());
    EXPECT_EQ(action->getActionOffset(), 8 + 13 + 2)
        << "from the start of the file: header, frame record, tag";
    action->execute(clip.get());
    ASSERT_EQ(clip->actions.size(), 1u);
    // The explicit length is needed because the code contains zero bytes, at which a plain C
    // string would stop.
    EXPECT_EQ(clip->actions[0], std::string("\x07\x96\x02\x00\x05\x01\x00", 7));
    EXPECT_TRUE(movie->hasInitActions());
    ASSERT_EQ(movie->getInitActions(0)->size(), 1);
}

TEST_F(PlumeControlTagsTest, CodeWithoutEndStopsAtItsTagAndGetsOne) {
    swf::SwfWriter writer;
    writer.tags.doAction(std::string{0x07, 0x06});                   // no End
    // The push claims 0x40, or 64, bytes where the tag has none left, so only the 0x07 before it
    // survives, followed by an added End.
    writer.tags.doAction(std::string{0x07, char(0x96), 0x40, 0x00}); // a record longer than its tag
    writer.tags.frameLabel("next");
    plume::MovieDefImpl* movie = read(writer);
    auto* whole = static_cast<plume::do_action*>(tagAt(movie, 0, 0));
    auto* cut = static_cast<plume::do_action*>(tagAt(movie, 0, 1));
    ASSERT_TRUE(whole && cut);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(whole->getBuffer().data()),
                          size_t(whole->getBuffer().size())),
              std::string("\x07\x06\x00", 3))
        << "the next tag's bytes are not taken as code";
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(cut->getBuffer().data()), size_t(cut->getBuffer().size())),
        std::string("\x07\x00", 2))
        << "the cut record is dropped";
    int frame = -1;
    // Finding the label shows that reading resumed at the right place after both faulty tags.
    EXPECT_TRUE(movie->getLabeledFrame(plume::StringI(plume::String("next")), &frame));
}

} // namespace
