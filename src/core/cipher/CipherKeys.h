#pragma once

#include <cstdint>

// The 16-byte XXTEA keys of the game's enciphered files, each 16 lower-case letters taken as four
// little-endian words. They are settings read in this one place: an environment variable of the
// same name overrides our default (a value that is not 16 lower-case letters is logged and ignored). The
// sample-data tool enciphers with these same keys.
struct CipherKey {
    uint8_t bytes[16];
};

const CipherKey& ConstantsKey(); // FABLEMOOR_CONSTANTS_KEY: "constants/constants.xml"
const CipherKey& DataFileKey();  // FABLEMOOR_DATA_KEY: the XML data files
const CipherKey& SettingsKey();  // FABLEMOOR_SETTINGS_KEY: the settings and timestamp files
const CipherKey& SaveKey();      // FABLEMOOR_SAVE_KEY: save archives (friend saves, island snapshots)
const CipherKey& DataBinKey();   // FABLEMOOR_DATABIN_KEY: the game database "data.bin"
const CipherKey& ScriptKey();    // FABLEMOOR_SCRIPT_KEY: the Lua script files
// FABLEMOOR_SAVE_OWNER_KEY: the blocks of the player's save file: the device account's identifier.
const CipherKey& SaveOwnerKey();
// FABLEMOOR_CLOUD_INDEX_KEY: the index of the cloud saves, the same for every player.
const CipherKey& CloudIndexKey();
