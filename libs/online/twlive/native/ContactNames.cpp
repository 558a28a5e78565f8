#include "online/twlive/native/ContactNames.h"

#include <strings.h>

namespace twlive {

std::string contactDisplayName(const platform::AddressBookPerson& person) {
    std::string name;
    if (person.firstName) name = *person.firstName + " ";
    if (person.lastName) name += *person.lastName;
    return name.empty() ? "No Name" : name;
}

int compareContactNames(const platform::AddressBookPerson& a, const platform::AddressBookPerson& b) {
    return strcasecmp(contactDisplayName(a).c_str(), contactDisplayName(b).c_str());
}

} // namespace twlive
