// Settings files: the input deciphered with the settings key as the store reads it, and the input
// itself as the deciphered text.
#include "FuzzInput.h"

#include "core/cipher/CipherKeys.h"
#include "core/cipher/EncipheredText.h"
#include "core/settings/SettingsText.h"

#include <map>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, std::string> entries;
    ParseSettingsText(DecipherText(data, size, SettingsKey()), entries);
    entries.clear();
    ParseSettingsText(fuzzsupport::inputText(data, size), entries);
    FormatSettingsText(entries);
    return 0;
}
