// The registry's part of a save: 100 adult monsters, each with its AI controller and a running need,
// and 300 items (habitats, coin makers with their production, decorations), in milliseconds against
// the 16.7 ms of one frame at 60 Hz, with the bytes written to streams 2 and 3.
#include "common/BusyMonsters.h"
#include "engine/save/SaveArchive.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/EngineScope.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>

namespace {

// Times the saving of a populated registry into an in-memory archive. Monsters and items are added
// once, templates before the instances made from them, and the same unchanged state is then saved
// in each iteration. The sizes of the two streams are reported with the time. After the loop the
// behaviours are removed before the registry's instances are cleared.
constexpr int kMonsters = 100;
constexpr int kItems = 300;
constexpr double kFrameBudgetMs = 16.7;
constexpr int32_t kProductionAmount = 60;
constexpr int32_t kProductionSeconds = 600;
constexpr uint32_t kMonsterStream = 2;
constexpr uint32_t kItemStream = 3;

void AddMonsters(ManagerRegistry& registry) {
    auto drake = std::make_shared<MonsterTemplate>("drake");
    drake->SetName("drake");
    // Set before the monsters are created, because they are all made from this one shared
    // template.
    drake->SetNeedInterval(MonsterTemplate::ADULT_1, benchcommon::kNeedInterval);
    registry.GetMonsterManager()->templates.emplace("drake", drake);
    for (int i = 0; i < kMonsters; ++i) {
        MonsterInstancePtr monster = benchcommon::AdultWithARunningNeed(drake);
        registry.GetMonsterManager()->AddInstance(monster);
    }
}

void AddItems(ManagerRegistry& registry) {
    ItemManager& items = *registry.GetItemManager();
    // The items cycle through these kinds with i % 3, so 300 items make 100 of each. A count not
    // divisible by three would favour the first kinds.
    const std::pair<const char*, int32_t> kinds[] = {
        {"hut", IC_HABITAT}, {"mill", IC_COIN_MAKER}, {"statue", IC_DECORATION}};
    for (const auto& [id, category] : kinds) {
        auto made = ItemTemplate::Create(id);
        made->SetName(id);
        made->SetCategory(category);
        // Only the coin maker's template gets production parameters, though CreateGenerator is
        // later called on items of all three kinds.
        if (category == IC_COIN_MAKER)
            made->SetGeneratorParams(
                std::make_unique<GeneratorParams>(GeneratorParams{0, kProductionAmount, kProductionSeconds}));
        // CreateInstance is given the id alone, so the template has to be stored under that same
        // id first.
        items.templates.emplace(id, made);
    }
    for (int i = 0; i < kItems; ++i) {
        const ItemManager::ItemPtr item = items.CreateInstance(kinds[i % 3].first, lumora::core::matrix4());
        item->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
        item->CreateGenerator();
    }
}

void BM_IslandSave(benchmark::State& state) {
    testsupport::EngineScope engine;
    ManagerRegistry registry;
    AddMonsters(registry);
    AddItems(registry);
    double bytes = 0;
    for (auto _ : state) {
        // A new archive per iteration keeps the stream sizes from adding up; its construction and
        // destruction are therefore part of the measured time.
        SaveArchive archive(true);
        registry.Save(archive);
        // Overwritten each time, so the counter shows the last save. Nothing is updated between
        // saves, so time does not advance for the needs or the production.
        bytes = double(archive.GetStreamSize(kMonsterStream) + archive.GetStreamSize(kItemStream));
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = bytes;
    state.counters["frame_budget_ms"] = kFrameBudgetMs;
    // The cast relies on AddMonsters having put nothing but MonsterInstance objects into this map;
    // another instance type added there would make it invalid.
    for (const auto& entry : registry.GetMonsterManager()->instances)
        static_cast<MonsterInstance*>(entry.second.get())->RemoveAllBehaviours();
    registry.ClearInstances();
}
// Reported in milliseconds, so the time can be read directly against frame_budget_ms.
BENCHMARK(BM_IslandSave)->Unit(benchmark::kMillisecond);

} // namespace
