#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One contact. A value without a UTF-8 form is an empty optional; a property the contact lacks is an
// empty list.
struct AddressBookPerson {
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::vector<std::optional<std::string>> emails;
    std::vector<std::optional<std::string>> phones;
};

// The people in delivery order; an empty entry of the array is an empty optional.
using AddressBookPeople = std::vector<std::optional<AddressBookPerson>>;

// The device's address book, opened for one read.
class AddressBook {
public:
    // Null when the address book cannot be opened.
    static std::unique_ptr<AddressBook> create();
    // No value when the system gives no array of people.
    std::optional<AddressBookPeople> copyArrayOfAllPeople() const;

private:
    AddressBook() = default;
};

// What the stand-in holds. A desktop opens an empty address book.
struct AddressBookScript {
    bool opens = true;
    std::optional<AddressBookPeople> people = AddressBookPeople{};
};
void scriptAddressBook(AddressBookScript script);
void resetAddressBook();

} // namespace platform
