#include "online/twlive/native/LetterSectionList.h"

#include <numeric>

namespace twlive {
namespace {

constexpr platform::Colour kOverlayGrey{0.5f, 0.5f, 0.5f, 1};
constexpr float kOverlayAlpha = 0.5f;

std::vector<size_t> allIndices(size_t count) {
    std::vector<size_t> all(count);
    std::iota(all.begin(), all.end(), size_t(0));
    return all;
}

} // namespace

LetterSectionList::LetterSectionList(std::vector<std::string> names)
    : names_(std::move(names)), tableData_(allIndices(names_.size())) {
    for (size_t i = 0; i < names_.size(); ++i)
        sections_[letterSectionOf(names_[i])].push_back(i);
    container_.addSubview(&table_);
    container_.addSubview(&searchBar_);
    searchBar_.setDelegate(this);
    table_.setDataSource(this);
    overlay_.setBackgroundColour(kOverlayGrey);
    overlay_.setAlpha(kOverlayAlpha);
    overlay_.setAction([this] { searchBarCancelButtonClicked(searchBar_); });
}

size_t LetterSectionList::numberOfSections() {
    return searching_ ? 1 : kLetterSections;
}

size_t LetterSectionList::numberOfRows(size_t section) {
    return searching_ ? tableData_.size() : sections_[section].size();
}

std::string LetterSectionList::titleForHeader(size_t section) {
    return searching_ ? "" : letterSectionTitles()[section];
}

std::optional<std::vector<std::string>> LetterSectionList::sectionIndexTitles() {
    if (searching_) return std::nullopt;
    const auto& titles = letterSectionTitles();
    return std::vector<std::string>(titles.begin(), titles.end());
}

size_t LetterSectionList::indexAt(const platform::IndexPath& path) const {
    return searching_ ? tableData_[path.row] : sections_[path.section][path.row];
}

void LetterSectionList::showFullList(bool selectable) {
    searching_ = false;
    letUserSelectRow_ = selectable;
    table_.setScrollEnabled(selectable);
    tableData_ = allIndices(names_.size());
    table_.reloadData();
}

void LetterSectionList::searchBarTextDidBeginEditing(platform::SearchBar& bar) {
    searching_ = true;
    bar.setShowsCancelButton(false);
    bar.setAutocorrection(false);
    table_.setScrollEnabled(false);
    letUserSelectRow_ = false;
    const platform::Rect frame = container_.frame();
    overlay_.setFrame({0, float(int(table_.frame().y)), frame.width, frame.height});
    container_.addSubview(&overlay_);
}

void LetterSectionList::searchBarTextDidChange(platform::SearchBar&, const std::string& text) {
    if (text.empty()) {
        container_.addSubview(&overlay_);
        return showFullList(false);
    }
    searching_ = true;
    letUserSelectRow_ = true;
    table_.setScrollEnabled(true);
    overlay_.removeFromSuperview();
    tableData_ =
        matchingItems(allIndices(names_.size()), text, [this](size_t index) { return names_[index]; });
    table_.reloadData();
}

void LetterSectionList::searchBarTextDidEndEditing(platform::SearchBar& bar) {
    bar.setShowsCancelButton(false);
    searching_ = false;
    overlay_.removeFromSuperview();
}

void LetterSectionList::searchBarCancelButtonClicked(platform::SearchBar& bar) {
    showFullList(true);
    bar.setText("");
    bar.resignFirstResponder();
    overlay_.removeFromSuperview();
}

} // namespace twlive
