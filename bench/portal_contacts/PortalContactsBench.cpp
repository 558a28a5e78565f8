// The contacts picker's search over 5,000 contacts, one keystroke at a time. The counter
// ms_per_keystroke is the time one change of the search text takes (a frame is 16 ms), folding every
// name at each keystroke as the picker does, against names folded once when the list is loaded.
#include "online/twlive/native/ContactNames.h"
#include "online/twlive/native/LetterSections.h"
#include "online/twlive/native/TextFold.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Both benchmarks search the same generated list for the same five texts and differ in when the
// names are folded. perKeystroke runs the search it is given, times each call by itself and
// publishes the mean as a counter. One search goes through matchingItems with the raw names; the
// other folds the names before timing starts and then folds just the typed text.
constexpr size_t kContacts = 5000;
constexpr double kFrameMilliseconds = 16;
const char* const kFirstNames[] = {"Émile", "Ann", "Zoë", "Bob", "Łucja", "Chloé", "Dmitri", "Inès"};
const char* const kLastNames[] = {"Lee", "Durand", "Müller", "Ødegård", "Smith", "Núñez", "Kowalski"};
const char* const kKeystrokes[] = {"e", "em", "emi", "emil", "emile"};

// The index makes each first name distinct, while the last names cycle with period 7: contact 8 is
// "Émile8" "Durand".
std::vector<platform::AddressBookPerson> contacts() {
    std::vector<platform::AddressBookPerson> people(kContacts);
    for (size_t i = 0; i < kContacts; ++i) {
        people[i].firstName = std::string(kFirstNames[i % std::size(kFirstNames)]) + std::to_string(i);
        people[i].lastName = kLastNames[i % std::size(kLastNames)];
    }
    return people;
}

// `search` takes the typed text and returns its number of matches. The benchmark's own time covers
// all five keystrokes of an iteration, so the counter divides by the keystrokes counted here.
template <class Search> void perKeystroke(benchmark::State& state, Search search) {
    size_t found = 0, keystrokes = 0;
    double seconds = 0;
    for (auto _ : state)
        for (const char* text : kKeystrokes) {
            const auto start = std::chrono::steady_clock::now();
            found += search(text);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++keystrokes;
        }
    // Using the total keeps the compiler from discarding the searches as dead work.
    benchmark::DoNotOptimize(found);
    constexpr double kMillisecondsPerSecond = 1000;
    state.counters["ms_per_keystroke"] =
        keystrokes ? seconds * kMillisecondsPerSecond / double(keystrokes) : 0;
    state.counters["frame_budget_ms"] = kFrameMilliseconds;
}

void BM_FoldAtEachKeystroke(benchmark::State& state) {
    const std::vector<platform::AddressBookPerson> people = contacts();
    perKeystroke(state, [&](const char* text) {
        return twlive::matchingItems(people, text, twlive::contactDisplayName).size();
    });
}

void BM_FoldedOnceAtLoad(benchmark::State& state) {
    std::vector<std::string> folded;
    for (const platform::AddressBookPerson& person : contacts())
        folded.push_back(twlive::foldCaseAndDiacritics(twlive::contactDisplayName(person)));
    perKeystroke(state, [&](const char* text) {
        // find compares bytes, so the text must go through the same folding as the stored names.
        // This cost belongs to the keystroke and stays inside the timed call.
        const std::string wanted = twlive::foldCaseAndDiacritics(text);
        size_t matches = 0;
        for (const std::string& name : folded)
            matches += name.find(wanted) != std::string::npos;
        return matches;
    });
}

BENCHMARK(BM_FoldAtEachKeystroke);
BENCHMARK(BM_FoldedOnceAtLoad);

} // namespace
