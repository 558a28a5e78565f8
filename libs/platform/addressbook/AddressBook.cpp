/*
 * Answers address-book reads from one process-wide script instead of real contacts. An AddressBook
 * holds no data itself: people are read from the script at the time of the call, so replacing the
 * script also changes what an already opened book returns.
 */
#include "platform/addressbook/AddressBook.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

AddressBookScript& addressBookScript() {
    static AddressBookScript current;
    return current;
}

// Folds and compares single bytes, so accented UTF-8 letters are ordered by their bytes. When one
// name begins the other, the shorter comes first: "Ann" before "anna".
int compareFolded(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const int left = std::tolower(static_cast<unsigned char>(a[i]));
        const int right = std::tolower(static_cast<unsigned char>(b[i]));
        if (left != right) return left - right;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace

PersonSortOrdering personGetSortOrdering() {
    return addressBookScript().ordering;
}

int personCompareByName(const AddressBookPerson& a, const AddressBookPerson& b, PersonSortOrdering ordering) {
    // By last name, Ada Young against Bob Adams compares "Young" with "Adams" and gives a positive
    // result; first names decide only on a tie.
    const bool firstFirst = ordering == PersonSortOrdering::FirstName;
    const auto& aFirst = firstFirst ? a.firstName : a.lastName;
    const auto& aSecond = firstFirst ? a.lastName : a.firstName;
    const auto& bFirst = firstFirst ? b.firstName : b.lastName;
    const auto& bSecond = firstFirst ? b.lastName : b.firstName;
    if (const int order = compareFolded(aFirst.value_or(""), bFirst.value_or(""))) return order;
    return compareFolded(aSecond.value_or(""), bSecond.value_or(""));
}

std::unique_ptr<AddressBook> AddressBook::create() {
    if (!addressBookScript().opens) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<AddressBook>(new AddressBook);
}

std::optional<AddressBookPeople> AddressBook::copyArrayOfAllPeople() const {
    return addressBookScript().people;
}

void scriptAddressBook(AddressBookScript replacement) {
    addressBookScript() = std::move(replacement);
}

void resetAddressBook() {
    addressBookScript() = AddressBookScript{};
}

} // namespace platform
