/*
 * Fills a table by pulling sections, rows and titles from its data source, and passes taps and
 * search field events on to the source or delegate. A reload first moves the old cells into a
 * pool, then draws on that pool before making new ones. Cells own the views added under a tag.
 */
#include "platform/ui/TableView.h"

#include <algorithm>

namespace platform {

void TableCell::addTagged(int tag, std::unique_ptr<View> view) {
    // Must come before the move, which leaves the pointer null.
    addSubview(view.get());
    tagged_.emplace_back(tag, std::move(view));
}

View* TableCell::viewWithTag(int tag) const {
    // With duplicate tags the view added first is found, while removeTagged() destroys every
    // match.
    for (const auto& [owned, view] : tagged_)
        if (owned == tag) return view.get();
    return nullptr;
}

void TableCell::removeTagged(int tag) {
    tagged_.erase(std::remove_if(tagged_.begin(), tagged_.end(),
                                 [tag](const auto& entry) { return entry.first == tag; }),
                  tagged_.end());
}

void TableView::reloadData() {
    for (auto& section : cells_)
        for (auto& cell : section)
            reusable_.push_back(std::move(cell));
    cells_.clear();
    titles_.clear();
    index_.reset();
    // Without a source the table stays empty, but the pooled cells remain for a later reload.
    if (!source_) return;
    const size_t sections = source_->numberOfSections();
    for (size_t section = 0; section < sections; ++section) {
        titles_.push_back(source_->titleForHeader(section));
        cells_.emplace_back();
        const size_t rows = source_->numberOfRows(section);
        for (size_t row = 0; row < rows; ++row) {
            std::unique_ptr<TableCell> cell;
            if (!reusable_.empty()) {
                cell = std::move(reusable_.back());
                reusable_.pop_back();
            } else {
                cell = std::make_unique<TableCell>();
            }
            // A reused cell still has its old texts, picture and tagged views, so the source must
            // reset whatever it does not want. The pool is taken from the back: after one section
            // of rows A and B, the new row 0 gets B.
            source_->fillCell(*cell, {section, row});
            cells_.back().push_back(std::move(cell));
        }
    }
    index_ = source_->sectionIndexTitles();
}

bool TableView::selectRow(const IndexPath& path) {
    // Checked against the cells of the last reload, not the source's present counts.
    if (!source_ || path.section >= cells_.size() || path.row >= cells_[path.section].size()) return false;
    if (!source_->willSelectRow(path)) return false;
    source_->didSelectRow(*cells_[path.section][path.row], path);
    return true;
}

void SearchBar::beginEditing() {
    focused_ = true;
    if (delegate_) delegate_->searchBarTextDidBeginEditing(*this);
}

void SearchBar::changeText(const std::string& text) {
    text_ = text;
    if (delegate_) delegate_->searchBarTextDidChange(*this, text);
}

bool SearchBar::resignFirstResponder() {
    // Leaving an unfocused field succeeds silently, so the delegate hears one end for each focus.
    if (!focused_) return true;
    focused_ = false;
    if (delegate_) delegate_->searchBarTextDidEndEditing(*this);
    return true;
}

} // namespace platform
