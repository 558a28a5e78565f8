/*
 * Builds the game object and turns the launch arguments into settings on it and on process-wide
 * switches. NewApp installs the allocator and library hooks, resets the memory switches, creates
 * the Game, then hands each argument after the program name to applyOption. Names are looked up in
 * a table, so a new option needs a row there and, if it acts differently, a new Option case.
 */
#include "core/app/NewApp.h"

#include "core/audio/SoundManager.h"
#include "core/game/Game.h"
#include "core/memory/GameNew.h"
#include "core/memory/LibraryHooks.h"
#include "core/memory/MemoryDiagnostics.h"
#include "core/memory/UnitHeap.h"
#include "platform/apple/DeviceInfo.h"
#include "twf/text/Console.h"

#include <cstdlib>
#include <strings.h>

namespace {

enum class Option { Mute, UseStaticBatching, NoStaticBatching, TrackMem, RecordStack, DeviceModel, None };

struct OptionName {
    const char* name;
    Option option;
    int deviceModel;
};

// Tested in this order; the first whole-name match wins.
const OptionName kOptions[] = {
    {"mute", Option::Mute, 0},
    {"useStaticBatching", Option::UseStaticBatching, 0},
    {"noStaticBatching", Option::NoStaticBatching, 0},
    {"trackMem", Option::TrackMem, 0},
    {"recordStack", Option::RecordStack, 0},
    {"3gs", Option::DeviceModel, 5},
    {"iphone3gs", Option::DeviceModel, 5},
    {"iphone4", Option::DeviceModel, 6},
    {"iphone4s", Option::DeviceModel, 7},
    {"ipad", Option::DeviceModel, 8},
    {"ipad2", Option::DeviceModel, 9},
    {"ipad3", Option::DeviceModel, 10},
    {"ipod", Option::DeviceModel, 1},
    {"ipod3", Option::DeviceModel, 1},
    {"ipod4", Option::DeviceModel, 2},
    {"win32", Option::None, 0},
};

// Ignores an argument without a leading dash, strips all leading dashes and compares without case:
// "--iPad2" becomes "iPad2", matches ipad2 and sets device model 9. An unknown name changes
// nothing.
void applyOption(Game& game, const char* argument) {
    if (argument[0] != '-') return;
    while (*argument == '-')
        ++argument;
    for (const OptionName& entry : kOptions) {
        if (strcasecmp(argument, entry.name) != 0) continue;
        switch (entry.option) {
        case Option::Mute:
            game.GetSoundManager().SetMasterVolume(0.0f);
            break;
        case Option::UseStaticBatching:
            game.SetStaticBatchingMode(1);
            break;
        case Option::NoStaticBatching:
            game.SetStaticBatchingMode(2);
            break;
        case Option::TrackMem:
            SetTrackMemory(true);
            break;
        case Option::RecordStack:
            SetRecordStack(true);
            break;
        case Option::DeviceModel:
            SetDeviceModelOverride(entry.deviceModel);
            break;
        case Option::None:
            break;
        }
        return;
    }
}

} // namespace

twf::App* NewApp(int argc, char** argv) {
    InstallCryptoAllocators();
    InstallLibraryHooks();
    static bool statsRegistered = false;
    if (!statsRegistered) {
        // atexit returns 0 on success, so a failed registration is tried again on the next call
        // and a successful one is not repeated.
        statsRegistered = std::atexit(&UnitHeap::PrintStats) == 0;
    }
    // Both go off before the options are read, since trackMem and recordStack may turn them on.
    SetTrackMemory(false);
    SetRecordStack(false);
    Game* game = GAME_NEW Game();
    for (int i = 1; i < argc; ++i)
        applyOption(*game, argv[i]);
    for (int i = 0; i < argc; ++i)
        twf::println("ARGUMENT %i : %s", i, argv[i]);
    return game;
}
