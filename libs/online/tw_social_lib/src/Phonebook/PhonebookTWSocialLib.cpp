/*
 * Keeps an in-memory index from contact value to display name, answers friend and user requests
 * from it, and manages the window under a composer. getFriends() reads the address book afresh,
 * while getUserNames() and getUserData() use the index as the last read left it. A send request is
 * remembered by id and looked up again when its composer ends. show() and hide() form a pair
 * guarded by m_shown, so repeated calls do nothing.
 */
#include "online/tw_social_lib/src/Phonebook/PhonebookTWSocialLib.h"

#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/SNSFormat.h"
#include "online/tw_social_lib/src/SNSFriendFilter.h"
#include "platform/addressbook/AddressBook.h"

#include <algorithm>

namespace {

constexpr int kFirstRepeatSuffix = 2;

// "Ann" and "Lee" give "Ann Lee", a last name alone gives "Lee", and a contact with neither is
// shown by its first value.
std::string displayName(const platform::AddressBookPerson& person, const std::string& firstValue) {
    std::string name = person.firstName.value_or("");
    if (person.lastName) {
        if (!name.empty()) name += ' ';
        name += *person.lastName;
    }
    return name.empty() ? firstValue : name;
}

} // namespace

// Three contacts called "Ann Lee" become "Ann Lee", "Ann Lee(2)" and "Ann Lee(3)". If a contact is
// itself stored as "Ann Lee(2)" and was read earlier, the loop finds that name taken and moves on
// to 3.
std::string PhonebookTWSocialLib::uniqueName(const std::string& name) {
    if (m_nameCheckSet.insert(name).second) return name;
    // Names are only added during a read, so a suffix found taken stays taken: go on from the last.
    int& suffix = m_nextSuffix.emplace(name, kFirstRepeatSuffix).first->second;
    std::string candidate;
    do
        candidate = snsFormat("%s(%d)", name.c_str(), suffix++);
    while (!m_nameCheckSet.insert(candidate).second);
    return candidate;
}

bool PhonebookTWSocialLib::queryPhonebook(SNSRequestState* failing) {
    // Cleared before anything can fail, so a failed read leaves an empty index and not the
    // previous one. The name sets go too, or every contact would gain a suffix on the next read.
    m_nameCheckSet.clear();
    m_nextSuffix.clear();
    m_index.clear();
    std::unique_ptr<platform::AddressBook> book = platform::AddressBook::create();
    if (!book) {
        if (failing) failing->fail(m_texts.didNotLoad);
        return false;
    }
    const std::optional<platform::AddressBookPeople> people = book->copyArrayOfAllPeople();
    if (!people) {
        if (failing) failing->fail(m_texts.seemsEmpty);
        return false;
    }
    for (const std::optional<platform::AddressBookPerson>& person : *people) {
        if (!person) continue;
        const std::vector<std::string> values = contactValues(*person);
        if (values.empty()) continue; // takes no name
        const std::string name = uniqueName(displayName(*person, values.front()));
        // All values of a contact share its name. A value held by two contacts keeps the name of
        // the one read later.
        for (const std::string& value : values)
            m_index[value] = name;
    }
    return true;
}

bool PhonebookTWSocialLib::ownsRequest(const SNSRequestState& request, SNSRequestTypeEnum kind) const {
    return request.m_sns == m_network && request.m_requestType == kind;
}

void PhonebookTWSocialLib::getFriends(SNSRequestState& request) {
    // A read that failed has failed the request: no empty list passes for the friends.
    if (!queryPhonebook(&request)) return;
    // A platform-friends request has no filter read from it: the default filter stays in place and
    // keeps every entry.
    const bool platformFriends = ownsRequest(request, SNS_REQUEST_TYPE_PLATFORM_FRIENDS);
    if (!platformFriends && !ownsRequest(request, SNS_REQUEST_TYPE_FRIENDS)) return;
    SNSFriendFilter filter;
    if (!platformFriends && !request.readArguments([&] { filter = SNSFriendFilter::read(request); })) return;
    request.m_stringListResult.clear();
    // The map is ordered by key, so the friends come out sorted by value and without duplicates.
    for (const auto& entry : m_index)
        if (filter.keeps(entry.first)) request.m_stringListResult.push_back(entry.first);
    request.succeed();
}

void PhonebookTWSocialLib::getUserNames(SNSRequestState& request, const std::vector<std::string>& ids) {
    if (!ownsRequest(request, SNS_REQUEST_TYPE_USER_NAMES)) return;
    request.m_stringMapResult.clear();
    for (const std::string& id : ids) {
        // Ids not in the index are left out of the result; the request still succeeds, even with
        // an empty map.
        auto entry = m_index.find(id);
        if (entry != m_index.end()) request.m_stringMapResult.emplace(id, entry->second);
    }
    request.succeed();
}

void PhonebookTWSocialLib::getUserData(SNSRequestState& request, const std::vector<std::string>& ids) {
    if (!ownsRequest(request, SNS_REQUEST_TYPE_USER_DATA)) return;
    request.m_userDataResult.clear();
    for (const std::string& id : ids) {
        auto entry = m_index.find(id);
        if (entry == m_index.end()) continue;
        const SNSUserData::Fields fields = {{"id", id}, {"name", entry->second}};
        request.m_userDataResult.emplace(id, SNSUserData(fields, CDynamicMemoryStream()));
    }
    request.succeed();
}

SNSRequestState* PhonebookTWSocialLib::sendRequest() const {
    // Zero is the initial value, before startSending() has stored an id.
    if (m_sendRequestId == 0) return nullptr;
    SNSRequestState* request =
        socialLib::CSingleton<ClientSNSInterface>::getInstance()->findRequest(m_sendRequestId);
    return request && ownsRequest(*request, SNS_REQUEST_TYPE_SEND_MESSAGE) ? request : nullptr;
}

void PhonebookTWSocialLib::show() {
    if (m_shown) return;
    m_shown = true;
    willShow();
    m_oldWindow = platform::keyWindow();
    // Without a key window the first open one stands in; with no window at all the frame is an
    // empty rectangle.
    if (!m_oldWindow && !platform::windows().empty()) m_oldWindow = platform::windows().front();
    const platform::Rect frame = m_oldWindow ? m_oldWindow->frame() : platform::Rect{};
    m_parentWindow = std::make_unique<platform::Window>(frame);
    view().setFrame(frame);
    m_parentWindow->addSubview(&view());
    m_parentWindow->makeKeyAndVisible();
}

void PhonebookTWSocialLib::hide() {
    if (!m_shown) return;
    m_shown = false;
    // The view belongs to this controller and outlives the window, so it is detached before the
    // window is destroyed.
    view().removeFromSuperview();
    const std::vector<platform::Window*>& open = platform::windows();
    // The old window may have gone while the composer was up.
    if (m_oldWindow && std::find(open.begin(), open.end(), m_oldWindow) != open.end())
        m_oldWindow->makeKeyAndVisible();
    m_oldWindow = nullptr;
    m_parentWindow.reset();
    didHide();
}
