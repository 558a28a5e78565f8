// A combat frame's HUD glue (each duel's health and each power-up's gauge, every call finding its
// clip by path) against the same calls on the combat menu's handle found once, on the shipped HUD.
#include "core/constants/ConstantsTable.h"
#include "core/game/Game.h"
#include "engine/ui/CombatHud.h"
#include "engine/ui/Hud.h"
#include "plume/fx/FlashFX.h"
#include "plume/player/Init.h"
#include "plume/render/RenderHandlerLumora.h"
#include "support/AppFixture.h"
#include "support/PlumeRecordingHost.h"
#include "support/SampleMenus.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

// Both benchmarks run one simulated combat frame per iteration over a single shared screen, which
// is built on the first call and kept until the program ends. The frame's inputs come from one
// falling health value, computed the same way on both sides, so the two timings differ by how the
// calls reach the clip. The first side goes through the free update functions, while the second
// builds the script arguments itself and invokes the methods on the stored handle.
constexpr int32_t kSlots = 3;
constexpr int32_t kPowerups = 3;
constexpr char kHudFile[] = "hud.swf";
constexpr float kCooldown = 8.0f;

class BenchGame : public Game {
public:
    using Game::hud;
};

// The Game over the sample bundle with the shipped HUD movie.
class CombatScreen {
public:
    CombatScreen() {
        // When the directory change fails nothing else is set up: game_ stays null, which the
        // destructor tests for, and menu_ stays a default handle.
        if (chdir(environment_.bundlePath().c_str()) != 0) return;
        game_ = new BenchGame();
        ConstantsTable::GetInstance().Load();
        ConstantsTable::GetInstance().GetMutable(ConstantId::HudMovie)->SetString(kHudFile);
        plume::InitializationParameters params;
        params.host = &host_;
        plume::init(params);
        // The movie is registered under the name the HudMovie constant was given, and before the
        // Hud is built, because the lookup of combatMenu follows at once.
        host_.addFile(kHudFile, testsupport::sampleMenuMovie("hud.txt"));
        game_->hud = new Hud();
        menu_ = game_->hud->GetMovie()->find("combatMenu");
    }
    ~CombatScreen() {
        if (game_) game_->destroy();
        plume::shutdown();
    }
    const plume::CharacterHandle& menu() const { return menu_; }

private:
    // Members are destroyed only after the destructor's body, so host_, whose address plume was
    // given, is still alive during plume::shutdown.
    testsupport::AppEnvironment environment_;
    testsupport::PlumeRecordingHost host_;
    BenchGame* game_ = nullptr;
    plume::CharacterHandle menu_;
};

CombatScreen& screen() {
    static CombatScreen made;
    return made;
}

void BM_CombatFrameGlue(benchmark::State& state) {
    screen();
    float health = 100.0f;
    for (auto _ : state) {
        // Health falls by 0.5 from 100 to 1 and then starts over, so the values repeat every 199
        // frames.
        health = health > 1.0f ? health - 0.5f : 100.0f;
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            UpdateMonsterHealth(slot, health);
            UpdateOpponentHealth(slot, health * 0.5f);
        }
        for (int32_t kind = 0; kind < kPowerups; ++kind)
            UpdatePowerupGauge(kind, health / 100.0f * kCooldown, kCooldown);
    }
}
BENCHMARK(BM_CombatFrameGlue);

void BM_CombatFrameHandleFoundOnce(benchmark::State& state) {
    const plume::CharacterHandle& menu = screen().menu();
    float health = 100.0f;
    for (auto _ : state) {
        health = health > 1.0f ? health - 0.5f : 100.0f;
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            // The casts drop the fraction: at health 99.5 the monster gets 99 and the opponent, at
            // 49.75, gets 49.
            const plume::ASValue monster[] = {plume::ASValue(slot), plume::ASValue(int32_t(health))};
            menu.invokeMethod("updateMonsterHealth", monster, 2);
            const plume::ASValue opponent[] = {plume::ASValue(slot), plume::ASValue(int32_t(health * 0.5f))};
            menu.invokeMethod("updateOpponentHealth", opponent, 2);
        }
        for (int32_t kind = 0; kind < kPowerups; ++kind) {
            const plume::ASValue percent(GetPowerupGaugePercent(health / 100.0f * kCooldown, kCooldown));
            // The method name is still looked up for each kind inside the timed loop; only the
            // search for the clip is saved.
            menu.invokeMethod(GetPowerupGaugeMethod(kind).c_str(), &percent, 1);
        }
    }
}
BENCHMARK(BM_CombatFrameHandleFoundOnce);

} // namespace
