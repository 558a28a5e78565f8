/*
 * Answers from a result kept in function statics, and looks for the marker file again only when
 * the bundle path differs from the one last tested.
 */
#include "core/files/DlcSwitch.h"

#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"

#include <mutex>
#include <string>

bool IsDlcEnabled() {
    static std::mutex mutex;
    static bool tested = false;
    static bool enabled = true;
    static std::string testedBundle;
    const twf::Fs* fs = twf::Fs::get();
    // Asked every frame: compared in place, not copied.
    const char* bundle = fs && fs->getBundlePath() ? fs->getBundlePath() : "";
    // Held across the file test too, so threads asking at the same time wait for one result.
    std::lock_guard<std::mutex> hold(mutex);
    if (!tested || testedBundle != bundle) {
        twf::FileStream marker;
        enabled = !marker.open("data/NODLC", twf::FILE_MODE_READ);
        testedBundle = bundle;
        tested = true;
    }
    return enabled;
}
