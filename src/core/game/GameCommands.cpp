// Game, part: the questions a desktop run driven by commands may ask about the interface, so that a
// test or a tool taps what a player sees where the player sees it.
#include "core/game/Game.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UiMovie.h"
#include "game/modes/GameMode.h"
#include "game/modes/HomeIslandControls.h"
#include "plume/fx/FlashFX.h"
#include "twf/log/Log.h"

#include <sstream>

plume::FlashFX* Game::GetMovieNamed(const std::string& name) const {
    if (name == "hud") return hud ? hud->GetMovie() : nullptr;
    if (name == "menus") return menuManager ? menuManager->GetMovie() : nullptr;
    return nullptr;
}

bool Game::runCommand(const std::string& line) {
    if (line == "where") {
        // The island's objects lie in the world: their screen points are logged by the island itself.
        if (auto* home = HomeIslandControlsOf(gameMode)) home->LogScreenPoints();
        return true;
    }
    std::istringstream words(line);
    std::string question, movieName, path;
    if (!(words >> question >> movieName >> path) || (question != "bounds" && question != "text"))
        return false;
    plume::FlashFX* movie = GetMovieNamed(movieName);
    if (!movie) return false;
    if (question == "text") {
        const plume::CharacterHandle field = movie->find(path.c_str());
        if (field.isValid())
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Text %s %s: %s\n", movieName.c_str(),
                      path.c_str(), field.getText().c_str());
        else
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Text %s %s none\n", movieName.c_str(),
                      path.c_str());
        return true;
    }
    ScreenArea area;
    if (FindOnScreen(movie, path.c_str(), &area))
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Bounds %s %s %d %d %d %d %s\n",
                  movieName.c_str(), path.c_str(), int(area.left), int(area.top), int(area.right),
                  int(area.bottom), area.shown ? "shown" : "hidden");
    else
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Bounds %s %s none\n", movieName.c_str(),
                  path.c_str());
    return true;
}
