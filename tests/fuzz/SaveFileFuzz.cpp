// Save files read by the save manager, as a friend's save arrives: every block is read until one
// fails, then the load is ended.
#include "FuzzInput.h"
#include "SaveKey.h"

#include "online/cloudsave/SaveGameManager.h"
#include "support/FsSandbox.h"

namespace {

constexpr int kMostBlocks = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const testsupport::FsSandbox sandbox; // its Documents folder is the manager's
    sandbox.write("Documents/save.dat", fuzzsupport::inputText(data, size));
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
