#include "core/cipher/CipherKeys.h"

#include "twf/log/Log.h"

#include <cstdlib>
#include <cstring>

namespace {

bool isKeyText(const char* text) {
    if (!text || std::strlen(text) != sizeof(CipherKey::bytes)) return false;
    for (const char* c = text; *c; ++c)
        if (*c < 'a' || *c > 'z') return false;
    return true;
}

CipherKey readKey(const char* setting, const char* defaultText) {
    const char* configured = std::getenv(setting);
    const bool usable = isKeyText(configured);
    if (configured && !usable)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
                  "%s is not 16 lower-case letters: the default key is used\n", setting);
    const char* text = usable ? configured : defaultText;
    CipherKey key;
    std::memcpy(key.bytes, text, sizeof(key.bytes));
    return key;
}

} // namespace

const CipherKey& ConstantsKey() {
    static const CipherKey key = readKey("FABLEMOOR_CONSTANTS_KEY", "tidepoolmarigold");
    return key;
}

const CipherKey& DataFileKey() {
    static const CipherKey key = readKey("FABLEMOOR_DATA_KEY", "lanternfishcairn");
    return key;
}

const CipherKey& SettingsKey() {
    static const CipherKey key = readKey("FABLEMOOR_SETTINGS_KEY", "driftwoodbramble");
    return key;
}

const CipherKey& SaveKey() {
    static const CipherKey key = readKey("FABLEMOOR_SAVE_KEY", "harbourlighthaze");
    return key;
}

const CipherKey& DataBinKey() {
    static const CipherKey key = readKey("FABLEMOOR_DATABIN_KEY", "plorvendakmiruta");
    return key;
}

const CipherKey& ScriptKey() {
    static const CipherKey key = readKey("FABLEMOOR_SCRIPT_KEY", "vantorbiklequmez");
    return key;
}

const CipherKey& SaveOwnerKey() {
    static const CipherKey key = readKey("FABLEMOOR_SAVE_OWNER_KEY", "islandkeepersave");
    return key;
}

const CipherKey& CloudIndexKey() {
    static const CipherKey key = readKey("FABLEMOOR_CLOUD_INDEX_KEY", "shellcoveledgers");
    return key;
}
