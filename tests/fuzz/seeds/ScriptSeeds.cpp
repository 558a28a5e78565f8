// Seeds of the script and campaign readers: the sample-data writers' own forms.
#include "SeedFolders.h"

#include "core/cipher/EncipheredText.h"
#include "sampledata/DataBin.h"
#include "support/PrecompiledChunk.h"

#include <cstdint>
#include <string>

namespace fuzzseeds {
namespace {

// Two functions and a global make a small but complete script, used as plain source, enciphered
// and precompiled.
constexpr char kMachine[] = "function init() State = 0 end\nfunction update(dt) print(\"tick\") end\n";

// The first byte of a script_file input tells its form: NUL for enciphered bytes, as here, and 's'
// for the plain or precompiled script behind it.
std::string Stored(const std::string& source) {
    const std::vector<uint8_t> bytes = EncipherText(source, ScriptKey());
    return std::string(1, '\0') + std::string(bytes.begin(), bytes.end());
}

void writeScriptFileSeeds(const SeedFolders& folders) {
    folders.seed("script_file", "source", std::string("s") + kMachine);
    folders.seed("script_file", "stored", Stored(kMachine));
    const std::string stored = Stored(kMachine);
    // Seven bytes are the form byte and six enciphered ones; the next input keeps ten in the same
    // way.
    folders.regression("script_file", "six-bytes", stored.substr(0, 7));
    folders.regression("script_file", "ten-bytes", stored.substr(0, 11));
    folders.regression("script_file", "cut-inside-a-function", std::string("s") + "function init(\n");
    folders.regression("script_file", "precompiled", "s" + testsupport::PrecompiledChunk(kMachine));
    // The leading 's' is the form byte, so the script itself starts at "function". It parses, and
    // the calls without arguments fail or not only when init runs.
    folders.regression("script_file", "too-few-arguments",
                       "sfunction init() State_SetCurrentState() require() end\n");
}

void writeCampaignSeeds(const SeedFolders& folders) {
    sampledata::CampaignSource campaign;
    sampledata::MissionSource mission;
    mission.name = "shore";
    mission.id = "STORY_01";
    mission.nodeId = "MAP01_01_01";
    // One of the three enemy slots is filled; the empty ids stand beside levels of 0, so both
    // lists keep the same length.
    mission.enemyIds = {"mon_a", "", ""};
    mission.enemyLevels = {2, 0, 0};
    // A copy that differs in the encounter flag alone, so two records share one id.
    sampledata::MissionSource encounter = mission;
    encounter.encounter = true;
    campaign.missions = {mission, encounter};
    campaign.cutscenes = {{"CUT", {{"K1", "one.tga"}, {"K2", "two.tga"}}}};
    const std::string bytes = sampledata::FormatDataBin({{"island", 1, 0}}, {}, campaign);
    folders.seed("campaign_records", "campaign", bytes);
    folders.regression("campaign_records", "cut-inside-a-cutscene", bytes.substr(0, bytes.size() - 3));
    // The campaign is changed only after its full form has been written and cut above; moving
    // these lines up would change those inputs as well.
    campaign.cutscenes.clear();
    campaign.missions.resize(1);
    // INT32_MIN has no positive counterpart in 32 bits, so negating it or subtracting from it
    // overflows.
    campaign.missions[0].enemyLevels[0] = INT32_MIN;
    folders.regression("campaign_records", "lowest-level",
                       sampledata::FormatDataBin({{"island", 1, 0}}, {}, campaign));
}

} // namespace

void writeScriptSeeds(const SeedFolders& folders) {
    writeScriptFileSeeds(folders);
    writeCampaignSeeds(folders);
}

} // namespace fuzzseeds
