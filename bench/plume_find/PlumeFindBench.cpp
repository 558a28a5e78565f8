// Path look-ups in a movie of 3,000 clips (30 panels of 100 buttons, each panel inside an unnamed clip)
// through the movie object's breadth search, against a map from path to clip built once.
#include "plume/fx/RenderFX.h"
#include "plume/player/Natives.h"
#include "plume/player/StandardMembers.h"
#include "support/ContractMovie.h"
#include "support/PlumeRecordingHost.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kPanels = 30;
constexpr int kButtonsPerPanel = 99; // with its panel, 100 clips a panel

std::string panelName(int panel) {
    return "panel" + std::to_string(panel);
}

std::string buttonName(int panel, int button) {
    // The panel number makes each button name unique in the whole movie: button 7 of panel 3 is
    // btn3_7.
    return "btn" + std::to_string(panel) + "_" + std::to_string(button);
}

class FindMovie {
public:
    FindMovie() {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
        std::vector<testsupport::ContractClip> clips;
        for (int panel = 0; panel < kPanels; ++panel)
            for (int button = 0; button < kButtonsPerPanel; ++button) {
                testsupport::ContractClip clip;
                // The star stands for the unnamed clip around the panel. The paths asked for below
                // leave that level out, so the search has to get through it by itself.
                clip.path = "*." + panelName(panel) + "." + buttonName(panel, button);
                clips.push_back(clip);
            }
        host_.addFile("find.swf", testsupport::contractMovie(clips));
        movie_.load("find.swf");
        movie_.update(0);
        for (int panel = 0; panel < kPanels; ++panel)
            for (int button = 0; button < kButtonsPerPanel; ++button) {
                const std::string path = panelName(panel) + "." + buttonName(panel, button);
                paths_.push_back(path);
                // The map borrows its pointers from the movie, so they hold no longer than the
                // clips do. Nothing updates the movie after this point.
                byPath_[path] = movie_.findCharacter(path.c_str(), nullptr);
            }
    }
    ~FindMovie() {
        // The movie is unloaded while the member tables are still there; they are cleared after
        // it.
        movie_.unload();
        plume::clearNatives();
        plume::clearStandardMembers();
    }

    plume::RenderFX& movie() { return movie_; }
    const std::vector<std::string>& paths() const { return paths_; }
    const std::map<std::string, plume::Character*>& byPath() const { return byPath_; }

private:
    testsupport::PlumeRecordingHost host_;
    plume::RenderFX movie_;
    std::vector<std::string> paths_;
    std::map<std::string, plume::Character*> byPath_;
};

FindMovie& movie() {
    // Built at the first call and shared by both benchmarks, which fetch it ahead of their timed
    // loops, so making the movie is not measured.
    static FindMovie made;
    return made;
}

void BM_FindByPath(benchmark::State& state) {
    FindMovie& found = movie();
    size_t next = 0;
    for (auto _ : state) {
        // Walks the 2,970 button paths in turn and wraps round, so the time is an average over
        // near and far clips. The map benchmark picks its paths the same way, which makes this
        // overhead common to both.
        const std::string& path = found.paths()[next++ % found.paths().size()];
        benchmark::DoNotOptimize(found.movie().findCharacter(path.c_str(), nullptr));
    }
}
BENCHMARK(BM_FindByPath);

void BM_FindInMap(benchmark::State& state) {
    FindMovie& found = movie();
    size_t next = 0;
    for (auto _ : state) {
        const std::string& path = found.paths()[next++ % found.paths().size()];
        // The constructor enters every path it lists, so find cannot return end() here and the
        // result is dereferenced unchecked.
        benchmark::DoNotOptimize(found.byPath().find(path)->second);
    }
}
BENCHMARK(BM_FindInMap);

} // namespace
