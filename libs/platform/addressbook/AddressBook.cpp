#include "platform/addressbook/AddressBook.h"

namespace platform {
namespace {

AddressBookScript& script() {
    static AddressBookScript current;
    return current;
}

} // namespace

std::unique_ptr<AddressBook> AddressBook::create() {
    if (!script().opens) return nullptr;
    return std::unique_ptr<AddressBook>(new AddressBook);
}

std::optional<AddressBookPeople> AddressBook::copyArrayOfAllPeople() const {
    return script().people;
}

void scriptAddressBook(AddressBookScript replacement) {
    script() = std::move(replacement);
}

void resetAddressBook() {
    script() = AddressBookScript{};
}

} // namespace platform
