// Soundpack descriptions: the text parsed into the tables, then every query and pick run over them.
#include "zel/core/ZelRandom.h"
#include "zel/soundpack/SoundPackXML.h"

#include <string>

namespace {

constexpr int32_t kProbedUids = 8;

// A constant makes every pick depend on the input alone, so an input that fails does so again when
// replayed.
int32_t fixedRandom() {
    return 7;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::SetRandomSource(&fixedRandom);
    // The parser is given no length, only a C string: the copy supplies the closing zero, and a
    // zero byte inside the input ends the text there.
    const std::string text(reinterpret_cast<const char*>(data), size);
    zel::SoundPackXML pack;
    // The result is not looked at, so the queries below also run over whatever tables a failed
    // parse leaves.
    pack.LoadFromText(text.c_str());
    for (int32_t uid = -1; uid < kProbedUids; ++uid) {
        zel::SoundInfo info;
        zel::SoundPlayInfo play;
        int32_t threshold = 0, limit = 0, behaviour = 0, sound = 0;
        pack.GetSoundInfo(uid, info);
        pack.GetSoundPlayInfo(uid, play);
        pack.GetBankInfo(uid, threshold, limit, behaviour);
        for (int pick = 0; pick < 3; ++pick)
            pack.GetEventSound(uid, sound, pick == 0);
        if (const zel::EventXMLDef* event = pack.GetEvent(uid)) {
            const char* param = nullptr;
            pack.GetEventCustomParam(event->label.c_str(), 0, param);
            pack.GetEventCustomParam(event->label.c_str(), 1, param);
        }
    }
    zel::SetRandomSource(nullptr);
    return 0;
}
