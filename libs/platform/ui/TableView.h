#pragma once

#include "platform/ui/ViewKinds.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One row as the table shows it: its text, its detail text, its picture and what its owner added.
class TableCell : public View {
public:
    Label& textLabel() { return text_; }
    Label& detailTextLabel() { return detail_; }
    ImageView& imageView() { return image_; }
    const Label& textLabel() const { return text_; }
    const Label& detailTextLabel() const { return detail_; }
    const ImageView& imageView() const { return image_; }
    bool selectionHighlight() const { return highlight_; }
    void setSelectionHighlight(bool on) { highlight_ = on; }
    // The owner's subviews, found again by their tag.
    void addTagged(int tag, std::unique_ptr<View> view);
    View* viewWithTag(int tag) const;
    void removeTagged(int tag);

private:
    Label text_, detail_;
    ImageView image_;
    bool highlight_ = true;
    std::vector<std::pair<int, std::unique_ptr<View>>> tagged_;
};

struct IndexPath {
    size_t section = 0, row = 0;
    bool operator==(const IndexPath& other) const { return section == other.section && row == other.row; }
};

// What the table pulls to show itself, and what it tells of the user's taps.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual size_t numberOfSections() = 0;
    virtual size_t numberOfRows(size_t section) = 0;
    virtual std::string titleForHeader(size_t section) = 0;
    // None: no side index.
    virtual std::optional<std::vector<std::string>> sectionIndexTitles() = 0;
    // The row at the path, made anew or a reused one filled again.
    virtual void fillCell(TableCell& cell, const IndexPath& path) = 0;
    virtual bool willSelectRow(const IndexPath&) { return true; }
    virtual void didSelectRow(TableCell&, const IndexPath&) {}
};

// A table of sections of rows. Nothing is drawn: a reload pulls every section and row from the data
// source into the rows the table shows; taps arrive through selectRow.
class TableView : public ScrollView {
public:
    void setDataSource(TableViewDataSource* source) { source_ = source; }
    void reloadData();

    size_t sections() const { return titles_.size(); }
    const std::string& title(size_t section) const { return titles_[section]; }
    const std::optional<std::vector<std::string>>& indexTitles() const { return index_; }
    size_t rows(size_t section) const { return cells_[section].size(); }
    TableCell& cell(const IndexPath& path) { return *cells_[path.section][path.row]; }
    // The user taps the row: false when the data source refused it or there is no such row.
    bool selectRow(const IndexPath& path);

private:
    TableViewDataSource* source_ = nullptr;
    std::vector<std::string> titles_;
    std::optional<std::vector<std::string>> index_;
    std::vector<std::vector<std::unique_ptr<TableCell>>> cells_;
    std::vector<std::unique_ptr<TableCell>> reusable_;
};

class SearchBar;

// Hears the search field's focus and text.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarTextDidBeginEditing(SearchBar& bar) = 0;
    virtual void searchBarTextDidChange(SearchBar& bar, const std::string& text) = 0;
    virtual void searchBarTextDidEndEditing(SearchBar& bar) = 0;
    virtual void searchBarCancelButtonClicked(SearchBar& bar) = 0;
};

// The search field over a table; the user's focus and typing come through the calls below.
class SearchBar : public View {
public:
    void setDelegate(SearchBarDelegate* delegate) { delegate_ = delegate; }
    const std::string& text() const { return text_; }
    void setText(const std::string& text) { text_ = text; } // tells nobody, as the system does
    bool isFirstResponder() const { return focused_; }
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool shows) { showsCancel_ = shows; }
    bool autocorrection() const { return autocorrection_; }
    void setAutocorrection(bool on) { autocorrection_ = on; }

    // The user touches the field, types (the whole new text) or leaves it.
    void beginEditing();
    void changeText(const std::string& text);
    bool resignFirstResponder() override;

private:
    SearchBarDelegate* delegate_ = nullptr;
    std::string text_;
    bool focused_ = false, showsCancel_ = true, autocorrection_ = true;
};

} // namespace platform
