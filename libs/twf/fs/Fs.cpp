#include "twf/fs/Fs.h"

#include "twf/core/Globals.h"

namespace twf {

Fs::Fs() {
    if (Globals* globals = Globals::getInstance()) globals->fs = this;
}

Fs::~Fs() {
    Globals* globals = Globals::getInstance();
    if (globals && globals->fs == this) globals->fs = nullptr;
}

void Fs::setBundlePath(const char* path) {
    if (path) bundlePath_ = path;
}

void Fs::setDocumentsPath(const char* path) {
    if (path) documentsPath_ = path;
}

void Fs::setTempPath(const char* path) {
    if (path) tempPath_ = path;
}

} // namespace twf
