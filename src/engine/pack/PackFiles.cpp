#include "engine/pack/PackFiles.h"

#include "twf/fs/Fs.h"

std::string GetPackFilePath(const std::string& name) {
    const twf::Fs* fs = twf::Fs::get();
    const std::string documents = fs ? fs->getDocumentsPath() : "";
    return documents + "../Library/Caches/" + name + ".pack";
}
