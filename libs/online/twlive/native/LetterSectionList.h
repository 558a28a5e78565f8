#pragma once

#include "online/twlive/native/LetterSections.h"
#include "platform/ui/TableView.h"

#include <array>
#include <string>
#include <vector>

namespace twlive {

// A list of named items in 27 letter sections with a search field over a table: the sections are
// built once; while searching, the table shows the matches flat; a grey cover lies over the table
// while the search field is focused and empty, and touching it cancels the search.
class LetterSectionList : protected platform::TableViewDataSource, protected platform::SearchBarDelegate {
public:
    platform::View& view() { return container_; }
    platform::TableView& table() { return table_; }
    platform::SearchBar& searchBar() { return searchBar_; }
    platform::Button& overlay() { return overlay_; }
    bool isSearching() const { return searching_; }

protected:
    // The items' names, in the order to show.
    explicit LetterSectionList(std::vector<std::string> names);
    ~LetterSectionList() override = default;

    // The item a row shows, as an index into the names.
    size_t indexAt(const platform::IndexPath& path) const;

    size_t numberOfSections() override;
    size_t numberOfRows(size_t section) override;
    std::string titleForHeader(size_t section) override;
    std::optional<std::vector<std::string>> sectionIndexTitles() override;
    bool willSelectRow(const platform::IndexPath&) override { return letUserSelectRow_; }
    void searchBarTextDidBeginEditing(platform::SearchBar& bar) override;
    void searchBarTextDidChange(platform::SearchBar& bar, const std::string& text) override;
    void searchBarTextDidEndEditing(platform::SearchBar& bar) override;
    void searchBarCancelButtonClicked(platform::SearchBar& bar) override;

    platform::View container_;
    platform::SearchBar searchBar_;
    platform::TableView table_;

private:
    void showFullList(bool selectable);

    const std::vector<std::string> names_;
    std::array<std::vector<size_t>, kLetterSections> sections_; // indices into names_
    std::vector<size_t> tableData_;
    bool searching_ = false, letUserSelectRow_ = true;
    platform::Button overlay_;
};

} // namespace twlive
