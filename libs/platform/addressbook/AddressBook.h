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

// How the user has people sorted: by first name, or by last name.
enum class PersonSortOrdering { FirstName, LastName };
PersonSortOrdering personGetSortOrdering();

// The person-name comparison in the ordering: the names the ordering puts first, then the others,
// each without regard to case; a missing name counts as empty. Negative, zero or positive.
int personCompareByName(const AddressBookPerson& a, const AddressBookPerson& b, PersonSortOrdering ordering);

// What the stand-in holds. A desktop opens an empty address book.
struct AddressBookScript {
    bool opens = true;
    std::optional<AddressBookPeople> people = AddressBookPeople{};
    PersonSortOrdering ordering = PersonSortOrdering::FirstName;
};
void scriptAddressBook(AddressBookScript script);
void resetAddressBook();

} // namespace platform
