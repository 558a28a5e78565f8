#pragma once

#include "platform/addressbook/AddressBook.h"

#include <string>
#include <vector>

namespace twlive {

// How the portal's screens name a contact: the first name and one space when there is one, then the
// last name; "No Name" when that leaves nothing.
std::string contactDisplayName(const platform::AddressBookPerson& person);

// The display names without regard to case: negative, zero or positive.
int compareContactNames(const platform::AddressBookPerson& a, const platform::AddressBookPerson& b);

// The address book's people in the user's name order (the platform's person comparison).
std::vector<platform::AddressBookPerson> peopleInSortOrder();

} // namespace twlive
