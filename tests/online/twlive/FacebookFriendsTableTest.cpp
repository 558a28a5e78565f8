/*
 * Checks how the friends table sorts names into sections and how a search replaces them. The full
 * list has 27 sections, A to Z and then #, empty ones included; a search with text shows one flat
 * section, and ending it brings the 27 back. Names are read back through the cells, so sections
 * and rows are checked together.
 */
#include "online/twlive/native/FacebookFriendsTable.h"
#include "NativePortalFixture.h"

namespace portaltest {
namespace {

// The section after Z, as A to Z take 0 to 25.
constexpr size_t kHash = 26;

twlive::FacebookFriend Friend(const std::string& uid, const std::string& name) {
    twlive::FacebookFriend person;
    person.uid = uid;
    person.name = name;
    return person;
}

std::vector<std::string> RowNames(twlive::FacebookFriendsTable& table, size_t section) {
    std::vector<std::string> names;
    for (size_t row = 0; row < table.table().rows(section); ++row)
        names.push_back(table.table().cell({section, row}).textLabel().text());
    return names;
}

class FacebookFriendsTableTest : public NativePortalTest {};

TEST_F(FacebookFriendsTableTest, NamesFallUnderTheirFirstLetterWithoutRegardToCaseOrAccents) {
    // The accented name goes under plain E, section 4. The name that starts with a digit and the
    // one in another script share the # section, which makes two rows there.
    twlive::FacebookFriendsTable table(Phone(), {Friend("1", "9lives"), Friend("2", "anna"),
                                                 Friend("3", "\xC3\x89mile"), Friend("4", "Zed"),
                                                 Friend("5", "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81")});
    EXPECT_EQ(table.table().sections(), 27u);
    EXPECT_EQ(RowNames(table, 0), std::vector<std::string>{"anna"});
    EXPECT_EQ(RowNames(table, 4), std::vector<std::string>{"\xC3\x89mile"});
    EXPECT_EQ(RowNames(table, 25), std::vector<std::string>{"Zed"});
    EXPECT_EQ(table.table().rows(kHash), 2u);
    EXPECT_EQ(table.table().rows(1), 0u);
}

TEST_F(FacebookFriendsTableTest, ASearchListsTheMatchesFlatAndTouchingTheCoverEndsIt) {
    twlive::FacebookFriendsTable table(Phone(),
                                       {Friend("1", "Ann Lee"), Friend("2", "Bob"), Friend("3", "Joanne")});
    table.searchBar().beginEditing();
    EXPECT_EQ(table.overlay().superview(), &table.view());
    // While the cover lies over the list, a touch on a row selects nothing.
    EXPECT_FALSE(table.table().selectRow({0, 0}));
    table.searchBar().changeText("ANN");
    EXPECT_EQ(table.table().sections(), 1u);
    // The text may stand anywhere in a name and case does not count: ANN is found inside Joanne.
    EXPECT_EQ(RowNames(table, 0), (std::vector<std::string>{"Ann Lee", "Joanne"}));
    // Clearing the text brings the cover back but does not end the search; the touch on the cover
    // does.
    table.searchBar().changeText("");
    EXPECT_EQ(table.overlay().superview(), &table.view());
    table.overlay().sendActionsForTouchUpInside();
    EXPECT_FALSE(table.isSearching());
    EXPECT_EQ(table.overlay().superview(), nullptr);
    EXPECT_EQ(table.searchBar().text(), "");
    EXPECT_EQ(table.table().sections(), 27u);
}

TEST_F(FacebookFriendsTableTest, AnEmptyListGivesTwentySevenTitledSections) {
    twlive::FacebookFriendsTable table(Pad(), {});
    EXPECT_EQ(table.view().frame().width, 768.f);
    ASSERT_EQ(table.table().sections(), 27u);
    ASSERT_TRUE(table.table().indexTitles().has_value());
    EXPECT_EQ(table.table().indexTitles()->size(), 27u);
    EXPECT_EQ(table.table().title(0), "A");
    EXPECT_EQ(table.table().title(kHash), "#");
}

} // namespace
} // namespace portaltest
