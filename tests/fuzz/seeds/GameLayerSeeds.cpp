// Seeds of the game's layers over outside data: the shipped menu movies for the menu layer, packs of
// the pack writer for the installer (and one with each hostile entry name), gameplay scripts that call
// every function of the script API with the arguments at the ends of their ranges (and hostile
// patterns, requires and handovers), and the tracking
// queue and cloud-save index as their libraries write them.
#include "SeedFolders.h"

#include "SlimXml/XmlDocument.h"
#include "game/scripting/GameScriptApiGroups.h"
#include "online/cloudsave/CloudIndex.h"
#include "online/cloudsave/CloudSave.h"
#include "online/tracking/TrackingManager.h"
#include "support/NestedText.h"
#include "support/OversizedPacks.h"
#include "support/PackFileWriter.h"
#include "support/SampleMenus.h"
#include "support/TempDir.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fuzzseeds {
namespace {

void writeMenuLayerSeeds(const SeedFolders& folders) {
    for (const char* movie : {"menu_root", "BagMenu", "ShopMenu", "HardCashShopMenu"}) {
        const std::string swf = testsupport::sampleMenuMovie((std::string(movie) + ".txt").c_str());
        folders.seed("menu_layer", std::string(movie) + ".swf", swf);
        folders.regression("menu_layer", std::string(movie) + "-cut.swf", swf.substr(0, swf.size() / 2));
    }
}

void writePackInstallSeeds(const SeedFolders& folders) {
    testsupport::PackFileWriter plain;
    plain.add("data/sounds/a.bin", "an entry in a folder");
    plain.add("3D/model.bin", std::string(2000, 'm'));
    plain.addOther('D', "data/marker");
    folders.seed("pack_install", "plain.pack", plain.finish());
    // A plain entry, then the named one, in a regression input named after both.
    const auto afterAPlainEntry = [&](const std::string& kind, const char* name, const char* content) {
        testsupport::PackFileWriter writer;
        writer.add("data/first.bin", "before the " + kind + " entry");
        writer.add(name, content);
        std::string file = name;
        for (char& c : file)
            if (c == '/' || c == '\\' || c == '.') c = '_';
        folders.regression("pack_install", kind + file + ".pack", writer.finish());
    };
    for (const char* name : {"../outside.bin", "/absolute.bin", "3D/./x.bin", "data\\x.bin", "data//x.bin",
                             "settings.dat", "timestamps.dat", "PACK_OTHER.pack"})
        afterAPlainEntry("hostile", name, "hostile");
    // Entries through the links the target keeps in the caches folder.
    for (const char* name : {"linked/x.bin", "linked/deeper/y.bin", "linked.bin"})
        afterAPlainEntry("link", name, "through the link");
    for (const testsupport::DamagedPack& damaged : testsupport::DamagedPacks())
        folders.regression("pack_install", damaged.what + ".pack", damaged.bytes());
    for (const testsupport::DamagedPack& oversized : testsupport::OversizedPacks())
        folders.regression("pack_install", oversized.what + ".pack", oversized.bytes());
}

// "initialize" calls every function of the API with each list of arguments.
void writeScriptApiSeeds(const SeedFolders& folders) {
    const ScriptApiGroup groups[] = {kLanguageApi,   kHudApi,      kCameraAndStateApi, kMonsterApi,
                                     kGoalScreenApi, kGameplayApi, kMenuAndTutorialApi};
    const char* const argumentLists[] = {"", "1, 2, \"text\"", "-2147483648, -2147483648, \"1/3\"",
                                         "2147483647, 1e300, -1e300, 0/0", "\"\", {}, nil, true"};
    for (size_t list = 0; list < std::size(argumentLists); ++list) {
        std::string source = "function initialize()\n";
        for (const ScriptApiGroup& group : groups)
            for (size_t i = 0; i < group.count; ++i)
                source += std::string("  pcall(") + group.entries[i].name +
                          (*argumentLists[list] ? ", " : "") + argumentLists[list] + ")\n";
        source += "end\nfunction update(dt) end\n";
        folders.seed("script_api", "every-function-" + std::to_string(list) + ".lua", source);
    }
    // The lowest task slot once overflowed before its range check.
    folders.regression("script_api", "lowest-task-slot.lua",
                       "function initialize() Hud_Goal_SetTaskText(-2147483648, 1, \"1/3\") end\n");
    // Lua's own matcher backtracked in C for years, searched plainly as long, and nested past the stack.
    folders.regression("script_api", "backtracking-pattern.lua",
                       "function initialize() string.find(string.rep(\"a\", 3000), \".-.-.-.-.-.-b\") end\n");
    folders.regression("script_api", "plain-search.lua",
                       "string.find(string.rep(\"a\", 2^21), string.rep(\"a\", 2^20) .. \"b\", 1, true)\n");
    folders.regression(
        "script_api", "nested-pattern.lua",
        "function update() string.gsub(string.rep(\"a\", 2^20), string.rep(\"a?\", 2^20), \"\") end\n");
    // Names of files outside the data folders, and a handover that asked for a missing file for ever.
    folders.regression("script_api", "require-outside.lua",
                       "require \"/etc/passwd\"\nrequire \"../../outside\"\nrequire \"\"\n");
    folders.regression("script_api", "handover-to-nothing.lua",
                       "function initialize() State_ChangeScript(0/0) State_ChangeScript(nil) end\n");
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The queue files a manager leaves after events of every kind, joined as the target cuts them.
void writeTrackingQueueSeeds(const SeedFolders& folders) {
    const std::string definitions =
        "<events><event id=\"1\" batchable=\"false\"><p>level</p><p>note</p></event>"
        "<event id=\"2\" batchable=\"true\" batch_size=\"3\"><p>account</p></event>"
        "</events>";
    testsupport::TempDir dir;
    {
        twot::TrackingEnvironment environment;
        environment.documentsDirectory = dir.path();
        environment.isNetworkReachable = [] { return false; };
        environment.now = [](uint64_t& seconds, uint32_t& microseconds) {
            seconds = 1700000000;
            microseconds = 42;
        };
        twot::TrackingManager manager("1.0", 7, 1, definitions, environment);
        manager.AddEvent(1, 0, {5, "note"});
        manager.AddEvent(1, 1, {6, "priority"});
        manager.AddEvent(2, 0, {"account"});
        manager.Update(0);
        manager.SaveToDisk();
    }
    std::string joined;
    for (const char* file :
         {"tracking_data1.dat", "tracking_data2.dat", "prio_tracking_data.dat", "batched_tracked_events.dat"})
        joined += readWhole(dir.file(file)) + '\x01';
    folders.seed("tracking_queue", "queue", joined + definitions);
    // The definitions cut inside an element, as a damaged bundled file is.
    folders.regression("tracking_queue", "definitions-cut",
                       joined + definitions.substr(0, definitions.size() / 2));
}

// An index of two saves as the save manager writes it; the target stores the text itself.
void writeCloudIndexSeeds(const SeedFolders& folders) {
    slim::XmlDocument document;
    slim::XmlNode* root = document.addChild("TOC", slim::ELEMENT);
    for (uint32_t date : {1600000000u, 1700000000u}) {
        savemanager::CloudSave save;
        save.date = date;
        save.description = "debug";
        savemanager::cloudindex::WriteEntry(*root->addChild("File", slim::ELEMENT), save,
                                            "key" + std::to_string(date % 3));
    }
    const std::string text = document.save();
    folders.seed("cloud_index", "two-saves.xml", text);
    folders.regression("cloud_index", "cut-in-half.xml", text.substr(0, text.size() / 2));
    folders.regression("cloud_index", "closed-twice.xml", text + "</TOC>");
    folders.regression("cloud_index", "nested-deep.xml", testsupport::nestedText(50000, "<TOC>", "</TOC>"));
    // An owner that decodes to no byte once copied from no buffer.
    slim::XmlDocument ownerless;
    ownerless.addChild("TOC", slim::ELEMENT)->addChild("File", slim::ELEMENT)->addAttribute("TWUID", "");
    folders.regression("cloud_index", "owner-of-no-bytes.xml", ownerless.save());
}

} // namespace

void writeGameLayerSeeds(const SeedFolders& folders) {
    writeMenuLayerSeeds(folders);
    writePackInstallSeeds(folders);
    writeScriptApiSeeds(folders);
    writeTrackingQueueSeeds(folders);
    writeCloudIndexSeeds(folders);
}

} // namespace fuzzseeds
