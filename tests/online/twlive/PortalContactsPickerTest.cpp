#include "online/twlive/native/PortalContactsPicker.h"
#include "NativePortalFixture.h"
#include "online/twlive/native/ContactNames.h"
#include "online/twlive/native/TextFold.h"

namespace portaltest {
namespace {

using Contact = twlive::PortalContactsPicker::Contact;

Contact Named(const char* first, const char* last, const char* mail = nullptr) {
    Contact contact;
    if (first) contact.firstName = first;
    if (last) contact.lastName = last;
    if (mail) contact.emails = {std::string(mail)};
    return contact;
}

class PortalContactsPickerTest : public NativePortalTest {
protected:
    void SetUp() override {
        NativePortalTest::SetUp();
        Serve("POST", "/twlive/", Page("Home"));
        Open(Phone());
    }
    // The texts of a section's rows.
    static std::vector<std::string> Rows(platform::TableView& table, size_t section) {
        std::vector<std::string> rows;
        for (size_t row = 0; row < table.rows(section); ++row)
            rows.push_back(table.cell({section, row}).textLabel().text());
        return rows;
    }
    static size_t Section(const char* title) {
        const auto& titles = twlive::letterSectionTitles();
        return size_t(std::find(titles.begin(), titles.end(), title) - titles.begin());
    }
};

TEST_F(PortalContactsPickerTest, NamesFallUnderTheirFoldedFirstLetter) {
    twlive::PortalContactsPicker picker(
        Phone(),
        {Named("9lives", nullptr), Named("ann", nullptr), Named("Émile", "Roux", "e@x"),
         Named(nullptr, nullptr), Named("Zoë", nullptr), Named("Дмитрий", nullptr), Named(nullptr, "Smith")},
        twlive::PortalContactsPicker::kEmail, true);
    platform::TableView& table = picker.table();
    ASSERT_EQ(table.sections(), 27u);
    EXPECT_EQ(Rows(table, Section("A")), std::vector<std::string>{"ann "});
    EXPECT_EQ(Rows(table, Section("E")), std::vector<std::string>{"Émile Roux"});
    EXPECT_EQ(table.cell({Section("E"), 0}).detailTextLabel().text(), "e@x");
    EXPECT_EQ(Rows(table, Section("N")), std::vector<std::string>{"No Name"});
    EXPECT_EQ(Rows(table, Section("S")), std::vector<std::string>{"Smith"});
    EXPECT_EQ(Rows(table, Section("Z")), std::vector<std::string>{"Zoë "});
    EXPECT_EQ(Rows(table, Section("#")), (std::vector<std::string>{"9lives ", "Дмитрий "}));
    size_t rows = 0;
    for (size_t section = 0; section < table.sections(); ++section)
        rows += table.rows(section);
    EXPECT_EQ(rows, 7u); // each contact in one section only
}

TEST_F(PortalContactsPickerTest, AnEmptyListGivesTwentySevenTitledSectionsAndTheIndex) {
    twlive::PortalContactsPicker picker(Phone(), {}, twlive::PortalContactsPicker::kEmail, true);
    platform::TableView& table = picker.table();
    ASSERT_EQ(table.sections(), 27u);
    for (size_t section = 0; section < 27; ++section) {
        EXPECT_EQ(table.title(section), twlive::letterSectionTitles()[section]);
        EXPECT_EQ(table.rows(section), 0u);
    }
    EXPECT_EQ(table.title(0), "A");
    EXPECT_EQ(table.title(26), "#");
    ASSERT_TRUE(table.indexTitles().has_value());
    EXPECT_EQ(table.indexTitles()->size(), 27u);
    picker.searchBar().beginEditing();
    picker.searchBar().changeText("a");
    EXPECT_EQ(table.sections(), 1u);
    EXPECT_EQ(table.rows(0), 0u);
}

TEST_F(PortalContactsPickerTest, ACheckSurvivesSearchAndCancel) {
    twlive::PortalContactsPicker picker(Phone(),
                                        {Named("Ann", "Lee"), Named("Bob", "Ray"), Named("Émile", nullptr)},
                                        twlive::PortalContactsPicker::kEmail, true);
    platform::TableView& table = picker.table();
    ASSERT_TRUE(table.selectRow({Section("B"), 0}));
    EXPECT_NE(table.cell({Section("B"), 0}).viewWithTag(twlive::PortalContactsPicker::kCheckMarkTag),
              nullptr);

    // Focused and empty: the overlay covers the table and taps select nothing.
    picker.searchBar().beginEditing();
    EXPECT_EQ(picker.overlay().superview(), &picker.view());
    EXPECT_FALSE(table.selectRow({Section("A"), 0}));
    // "EMI" finds Émile, whatever the case and accents.
    picker.searchBar().changeText("EMI");
    EXPECT_EQ(picker.overlay().superview(), nullptr);
    EXPECT_EQ(Rows(table, 0), std::vector<std::string>{"Émile "});
    ASSERT_TRUE(table.selectRow({0, 0}));
    // Touching the cover cancels: the full list, both checks still shown.
    picker.searchBar().changeText("");
    picker.overlay().sendActionsForTouchUpInside();
    EXPECT_FALSE(picker.isSearching());
    EXPECT_EQ(picker.searchBar().text(), "");
    ASSERT_EQ(table.sections(), 27u);
    EXPECT_NE(table.cell({Section("B"), 0}).viewWithTag(twlive::PortalContactsPicker::kCheckMarkTag),
              nullptr);
    EXPECT_NE(table.cell({Section("E"), 0}).viewWithTag(twlive::PortalContactsPicker::kCheckMarkTag),
              nullptr);
    EXPECT_EQ(table.cell({Section("A"), 0}).viewWithTag(twlive::PortalContactsPicker::kCheckMarkTag),
              nullptr);
    const std::vector<Contact> selected = picker.selectedItems();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(twlive::contactDisplayName(selected[0]), "Bob Ray");
    EXPECT_EQ(twlive::contactDisplayName(selected[1]), "Émile ");
    // Unchecking takes only that contact away.
    ASSERT_TRUE(table.selectRow({Section("B"), 0}));
    EXPECT_EQ(picker.selectedItems().size(), 1u);
}

TEST_F(PortalContactsPickerTest, TheFoldLowersAndStripsLatinAccentsOnly) {
    struct Case {
        const char* text;
        const char* folded;
    } cases[] = {{"Émile", "emile"},     {"ÀÉÎÕÜÇÑ", "aeioucn"}, {"Łódź", "lodz"},  {"ŽĚŘ", "zer"},
                 {"Дмитрий", "Дмитрий"}, {"9lives", "9lives"},   {"A\xC3", "a\xC3"}};
    for (const Case& c : cases)
        EXPECT_EQ(twlive::foldCaseAndDiacritics(c.text), c.folded) << c.text;
}

} // namespace
} // namespace portaltest
