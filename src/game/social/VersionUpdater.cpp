#include "game/social/VersionUpdater.h"

#include "core/memory/GameNew.h"
#include "game/social/GameProcess.h"
#include "twf/log/Log.h"

namespace {

// Tells the player once that a newer version must be installed, then lets the game go on.
class VersionUpdateProcess : public GameProcess {
public:
    explicit VersionUpdateProcess(int32_t level) : level_(level) {}
    void OnStart() override {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info,
                  "A newer version of the game is available (level %d)\n", level_);
    }
    void OnUpdate(float) override { RequestEnd(); }
    void OnEnd() override {}
    bool OnEvent(twf::CoreEvent&) override { return false; }

private:
    int32_t level_;
};

} // namespace

GameProcess* VersionUpdater::CreateUpdateProcess() const {
    return GAME_NEW VersionUpdateProcess(level_);
}
