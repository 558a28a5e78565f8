#include "game/data/CloudSaveGlue.h"

#include "core/constants/ConstantsTable.h"
#include "twf/fs/Fs.h"

#include <sys/stat.h>

CloudSaveGlue& CloudSaveGlue::GetInstance() {
    static CloudSaveGlue instance;
    return instance;
}

std::string CloudSaveGlue::GetLocalSavePath() const {
    const twf::Fs* fs = twf::Fs::get();
    const std::string documents = fs ? fs->getDocumentsPath() : "";
    return documents + ConstantsTable::GetInstance().Get(23).GetString();
}

bool CloudSaveGlue::HasLocalSave() const {
    if (ConstantsTable::GetInstance().Get(23).GetString().empty()) return false;
    struct stat info {};
    return stat(GetLocalSavePath().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
