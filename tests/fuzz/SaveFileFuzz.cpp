// Save files read by the save manager, as a friend's save arrives: every block is read until one
// fails, then the load is ended.
#include "FuzzInput.h"
#include "SaveKey.h"

#include "online/cloudsave/SaveGameManager.h"
#include "support/TempDir.h"
#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <fstream>

namespace {

constexpr int kMostBlocks = 16;

struct Documents {
    Documents() {
        if (!twf::Globals::getInstance()) twf::Globals::create(0, nullptr);
        fs.setDocumentsPath((folder.path() + "/").c_str());
        twf::Globals::getInstance()->fs = &fs;
    }
    testsupport::TempDir folder;
    twf::Fs fs;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Documents documents;
    std::ofstream(documents.folder.file("save.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    savemanager::SaveGameManager* manager = savemanager::SaveGameManager::GetInstance();
    manager->SetUserKey(fuzzsupport::kSaveKey);
    if (manager->BeginLoading("save.dat") == savemanager::RESULT_OK) {
        std::vector<uint8_t> buffer;
        for (int i = 0; i < kMostBlocks && manager->ReadBuffer(buffer) == savemanager::RESULT_OK; ++i) {
        }
        manager->EndLoading();
    }
    return 0;
}
