// The goal, tutorial step and achievement records of a game database, read as the loading step reads
// them and built into goals, tutorial steps and achievements.
#include "FuzzFiles.h"

#include "core/cipher/CipherKeys.h"
#include "engine/pack/DataBinLoader.h"
#include "game/goals/AchievementList.h"
#include "game/goals/GoalDatabase.h"
#include "game/goals/GoalManager.h"
#include "game/tutorial/TutorialDatabase.h"
#include "game/tutorial/TutorialSequence.h"
#include "twwebtools/Xxtea.h"

#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string enciphered(twwt::XXTEAPaddedSize(size), '\0');
    // The input stands for the plain database, enciphered here with the key so that the loader
    // gets past deciphering to the records. An input that cannot be enciphered is skipped.
    if (!twwt::EncryptXXTEA(data, size, &enciphered[0], enciphered.size(), DataBinKey().bytes)) return 0;
    fuzzsupport::bundleFile("data.bin", enciphered);
    std::map<std::string, std::string> strings;
    // Achievements and tutorial steps are built on this manager, so it is declared first and
    // destroyed after them.
    GoalManager goals;
    AchievementList achievements(goals);
    TutorialSequence sequence(goals);
    DataBinLoader loader(strings);
    // The readers hold references to the objects above and must be set before Load, which hands
    // them the records.
    loader.SetGoalReader([&goals](const GoalRecord& record) { goaldatabase::AddGoal(goals, record); });
    loader.SetTutorialStepReader(
        [&sequence](const TutorialStepRecord& record) { tutorial::AddStep(sequence, record); });
    loader.SetAchievementReader([&achievements](const AchievementRecord& record) {
        goaldatabase::AddAchievement(achievements, record);
    });
    loader.Load("data.bin");
    // Both are emptied while the goal manager they were built on still exists.
    sequence.Clear();
    achievements.Clear();
    return 0;
}
