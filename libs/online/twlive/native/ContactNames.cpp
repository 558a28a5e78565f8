#include "online/twlive/native/ContactNames.h"

#include <algorithm>
#include <memory>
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

std::vector<platform::AddressBookPerson> peopleInSortOrder() {
    std::vector<platform::AddressBookPerson> people;
    const std::unique_ptr<platform::AddressBook> book = platform::AddressBook::create();
    if (!book) return people;
    for (const std::optional<platform::AddressBookPerson>& person :
         book->copyArrayOfAllPeople().value_or(platform::AddressBookPeople{}))
        if (person) people.push_back(*person);
    const platform::PersonSortOrdering ordering = platform::personGetSortOrdering();
    std::stable_sort(people.begin(), people.end(), [ordering](const auto& a, const auto& b) {
        return platform::personCompareByName(a, b, ordering) < 0;
    });
    return people;
}

} // namespace twlive
