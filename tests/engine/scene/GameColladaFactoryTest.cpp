#include "engine/scene/GameColladaFactory.h"
#include "core/strings/ReplaceAll.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReplaceAllTest, EachSearchStartsAgainFromTheBeginning) {
    struct Case {
        const char *text, *pattern, *replacement, *expected;
    };
    const Case cases[] = {
        {"aabb", "ab", "", ""}, // a left-to-right pass would leave "ab"
        {"xyz", "q", "", "xyz"},
        {"xyz", "", "-", "xyz"},
        {"aXa", "a", "aa", "aaXaa"}, // would never end if searched from the start
        {"one two one", "one", "1", "1 two 1"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ReplaceAllInPlace(text, c.pattern, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.pattern;
    }
}

class GameColladaFactoryTest : public ::testing::Test {
protected:
    ~GameColladaFactoryTest() override { GameColladaFactory::ClearNameFilters(); }
};

// The fragments the loading sequence registers for entries 450, 451 and 452 (fog, lighting,
// selection), in its order: "#define SELECT" comes before the longer "#define SELECTMIX".
TEST_F(GameColladaFactoryTest, FilteredDefinesLoseWholeDefinesOnly) {
    ASSERT_TRUE(GameColladaFactory::GetNameFilters().empty());
    for (const char* text :
         {"#define FG", "#define FC", "#define LD", "#define LA", "#define SELECT", "#define SELECTMIX"})
        GameColladaFactory::AddNameFilter(text);

    std::string vertex = "#define SELECT\n#define SELECTMIX\n";
    std::string fragment = "#define SELECTMIX\n#define SELECT\n";
    GameColladaFactory::FilterNames(vertex, fragment);
    EXPECT_EQ(vertex, "\n\n");
    EXPECT_EQ(fragment, "\n\n");

    vertex = "#define FG\n#define SKIN\n#define LD\n";
    fragment = "#define FC\n#define FG\n#define ALPHA\n";
    GameColladaFactory::FilterNames(vertex, fragment);
    EXPECT_EQ(vertex, "\n#define SKIN\n\n");
    EXPECT_EQ(fragment, "\n\n#define ALPHA\n");
}

} // namespace
