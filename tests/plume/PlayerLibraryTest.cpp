#include "plume/base/String.h"
#include "plume/display/CharacterDef.h"
#include "plume/player/Player.h"
#include "plume/script/ASObject.h"
#include "plume/script/ClassIds.h"

#include "support/LogCapture.h"
#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

namespace {

using plume::ASValue;
using plume::String;

class MovieDefinition : public plume::CharacterDef {
public:
    bool is(int classId) const override { return classId == plume::CLASS_MOVIE_DEFINITION; }
};

TEST(PlumePlayerLibraryTest, WithoutAHostNoMovieIsMadeAndTheLineGoesToStandardError) {
    testsupport::LogCapture log;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    EXPECT_EQ(player->createMovie("menu.swf"), nullptr);
    EXPECT_TRUE(log.contains(twf::kStandardError, "error: no host interface; can't create movie,\n"));
}

TEST(PlumePlayerLibraryTest, AFileTheHostCannotOpenIsLogged) {
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    EXPECT_EQ(player->createMovie("missing.swf"), nullptr);
    const testsupport::PlumeRecordingHost::Line expected{1, "error: file opener can't open 'missing.swf'\n"};
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0], expected);
}

TEST(PlumePlayerLibraryTest, TheLibraryFindsAPathInAnyCaseAndOnlyMovieDefinitions) {
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::smart_ptr<plume::CharacterDef> movie(new MovieDefinition);
    player->getLibrary().add(plume::StringI("data/Menu.swf"), movie);
    player->getLibrary().add(plume::StringI("data/shape"),
                             plume::smart_ptr<plume::CharacterDef>(new plume::CharacterDef));
    EXPECT_EQ(player->createMovie("DATA/menu.SWF"), movie.get());
    EXPECT_EQ(player->createMovie("data/shape"), nullptr);
    EXPECT_TRUE(host.opened.empty()) << "nothing is read for a known path";
}

TEST(PlumePlayerLibraryTest, TheGlobalsAreHiddenAndCallable) {
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::array<ASValue> names;
    player->getGlobal()->enumerate(&names);
    EXPECT_EQ(names.size(), 0) << "built-in globals are not enumerable";
    ASValue version;
    ASSERT_TRUE(player->getGlobal()->getMemberByName(String("$version"), &version));
    EXPECT_STREQ(version.toString(), "plume");
    ASValue stageWidth;
    ASSERT_TRUE(player->getStage()->getMemberByName(String("width"), &stageWidth));
    EXPECT_EQ(stageWidth.toNumber(), 1);
    EXPECT_TRUE(player->getStage()->is(plume::CLASS_STAGE));
}

TEST(PlumePlayerLibraryTest, TheWorkDirectoryKeepsItsTextAndIgnoresNull) {
    plume::smart_ptr<plume::Player> player(new plume::Player);
    player->setWorkdir("data/menus/");
    player->setWorkdir(nullptr);
    EXPECT_STREQ(player->getWorkdir(), "data/menus/");
}

} // namespace
