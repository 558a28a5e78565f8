// Member lookups of a script object with 20 members, hits and misses, with 0 and 200 natives
// registered (every lookup consults the natives first), against std::unordered_map with lower-cased
// keys, which is what a case-insensitive table costs without the cached hash.
#include "plume/base/String.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/script/ASObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kMembers = 20;

std::vector<std::string> names(const char* stem, int count) {
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i)
        result.push_back(stem + std::to_string(i));
    return result;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

void noNative(const plume::FunctionCall&) {}

// Hits ask with the members' names in another letter case; misses with names no member has.
void objectLookups(benchmark::State& state) {
    const bool hits = state.range(0) != 0;
    const int natives = int(state.range(1));
    for (const std::string& name : names("NativeCall", natives))
        plume::registerNative(name.c_str(), &noNative);
    {
        plume::smart_ptr<plume::Player> player(new plume::Player);
        plume::smart_ptr<plume::ASObject> object(new plume::ASObject(player.get()));
        for (const std::string& name : names("memberName", kMembers))
            object->setMember(plume::String(name.c_str()), plume::ASValue(1.0));
        std::vector<plume::String> asked;
        for (const std::string& name : names(hits ? "MEMBERNAME" : "otherName", kMembers))
            asked.emplace_back(name.c_str());
        plume::ASValue value;
        for (auto _ : state)
            for (const plume::String& name : asked)
                benchmark::DoNotOptimize(object->getMemberByName(name, &value));
        state.SetItemsProcessed(state.iterations() * kMembers);
    }
    plume::clearNatives();
}

void unorderedMapLookups(benchmark::State& state) {
    const bool hits = state.range(0) != 0;
    std::unordered_map<std::string, double> members;
    for (const std::string& name : names("memberName", kMembers))
        members[lowered(name)] = 1.0;
    const std::vector<std::string> asked = names(hits ? "MEMBERNAME" : "otherName", kMembers);
    for (auto _ : state)
        for (const std::string& name : asked)
            benchmark::DoNotOptimize(members.find(lowered(name)));
    state.SetItemsProcessed(state.iterations() * kMembers);
}

BENCHMARK(objectLookups)->ArgNames({"hits", "natives"})->ArgsProduct({{1, 0}, {0, 200}});
BENCHMARK(unorderedMapLookups)->ArgNames({"hits"})->Arg(1)->Arg(0);

} // namespace
