// The e-mail address book's index, rebuilt on every friends request on the frame's thread: 10,000
// contacts of which 1,000 share one name (each then looks for its own "name(n)"). The counter
// frame_share is the read's time over the 33 ms of a frame at 30 frames a second.
#include "online/tw_social_lib/src/EmailPhonebook/EmailPhonebookiOSTWSocialLib.h"
#include "platform/addressbook/AddressBook.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr int kContacts = 10000;
constexpr int kAlike = 1000;
constexpr double kFrameSeconds = 0.033;

platform::AddressBookPeople contacts() {
    platform::AddressBookPeople people;
    for (int i = 0; i < kContacts; ++i) {
        platform::AddressBookPerson person;
        const bool alike = i % (kContacts / kAlike) == 0;
        person.firstName = alike ? "Sam" : "Friend" + std::to_string(i);
        person.lastName = "Lee";
        person.emails = {"person" + std::to_string(i) + "@example.org", "no address"};
        people.push_back(person);
    }
    return people;
}

void BM_AddressBookIndex(benchmark::State& state) {
    platform::AddressBookScript script;
    script.people = contacts();
    platform::scriptAddressBook(script);
    EmailPhonebookiOSTWSocialLib* bridge = EmailPhonebookiOSTWSocialLib::create();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bridge->queryPhonebook(nullptr));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frame_share"] = seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
    state.counters["entries"] = static_cast<double>(bridge->index().size());
}
BENCHMARK(BM_AddressBookIndex)->Unit(benchmark::kMillisecond);

} // namespace
