// The game's own objects come from the pooled allocator, as the game's form of new makes them.
#include "core/memory/UnitHeap.h"
#include "game/economy/GiftTable.h"
#include "game/economy/Lottery.h"
#include "game/monsters/MonsterPropManager.h"
#include "game/scriptedmodes/campaign/CampaignProgress.h"
#include "game/scripting/ScriptFileCache.h"
#include "game/scripting/ScriptValuePool.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// The largest block of the pools: a larger object goes to the system allocator whatever made it.
constexpr size_t kLargestBlock = 2048;

struct Case {
    const char* name;
    const void* object;
    size_t size;
};

template <class T> Case caseOf(const char* name, const T& object) {
    return {name, &object, sizeof(T)};
}

TEST(GameObjectPoolsTest, TheProcessWideObjectsLieInThePools) {
    if (!UnitHeap::PoolsEnabled()) GTEST_SKIP() << "built without the pools";
    const Case cases[] = {caseOf("Lottery", Lottery::GetInstance()),
                          caseOf("GiftTable", GiftTable::GetInstance()),
                          caseOf("MonsterPropManager", MonsterPropManager::GetInstance()),
                          caseOf("ScriptValuePool", ScriptValuePool::GetInstance()),
                          caseOf("ScriptFileCache", ScriptFileCache::GetInstance()),
                          caseOf("CampaignProgress", CampaignProgress::Get())};
    for (const Case& c : cases) {
        ASSERT_LE(c.size, kLargestBlock) << c.name;
        EXPECT_GE(UnitHeap::PoolHolding(c.object), 0) << c.name;
    }
}

} // namespace
