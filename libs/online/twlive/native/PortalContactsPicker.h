#pragma once

#include "online/twlive/native/LetterSectionList.h"
#include "platform/addressbook/AddressBook.h"

#include <cstdint>
#include <vector>

namespace twlive {

class PortalScreen;

// The address-book contacts in 27 letter sections with a search field; the player checks people,
// whom the owner reads back as `selectedItems`.
class PortalContactsPicker : public LetterSectionList {
public:
    enum Detail : int32_t { kNoDetail = 0, kEmail = 1, kPhone = 2 };
    static constexpr int kCheckMarkTag = 1001;
    using Contact = platform::AddressBookPerson;

    // The contacts, already in the order to show; the sections are built at once.
    PortalContactsPicker(PortalScreen& portal, std::vector<Contact> contacts, int32_t detail, bool portrait);

    // The checked contacts, in checking order (indices into the handed list).
    std::vector<Contact> selectedItems() const;
    void updateOrientation(bool portrait);

private:
    void layOut();
    const Contact& contactAt(const platform::IndexPath& path) const;
    void setCheckMark(platform::TableCell& cell, bool checked);

    void fillCell(platform::TableCell& cell, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableCell& cell, const platform::IndexPath& path) override;

    PortalScreen& portal_;
    const std::vector<Contact> contacts_;
    const int32_t detail_;
    bool portrait_;
    std::vector<size_t> selected_;
    platform::Image checkBox_;
};

} // namespace twlive
