// Downloaded packs as the installer meets them in the caches folder, beside links there to a folder and
// a file outside it, run to the end of the install, with a check of where every entry landed: nothing
// new or changed outside the caches folder, nothing past the pack reader's bounds, no pack waiting
// there and no settings file of the stores but the installer's own record of the pack.
#include "FuzzInput.h"

#include "core/cipher/CipherKeys.h"
#include "core/cipher/EncipheredText.h"
#include "core/constants/ConstantsTable.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/SettingsText.h"
#include "engine/pack/PackFile.h"
#include "engine/pack/PackFiles.h"
#include "engine/pack/PackInstaller.h"
#include "engine/pack/PackManager.h"
#include "support/FsSandbox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr char kPackName[] = "PACK_FUZZ";
// The links in the caches folder, which entries of these names would pass.
constexpr char kFolderLink[] = "linked";
constexpr char kFileLink[] = "linked.bin";
constexpr int kMostUpdates = 100000;

[[noreturn]] void misplaced(const fs::path& path, const char* why) {
    std::fprintf(stderr, "pack entry landed badly: %s (%s)\n", path.c_str(), why);
    std::abort();
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::map<fs::path, std::string> filesUnder(const fs::path& root) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        files[entry.path()] = entry.is_regular_file() ? bytesOf(entry.path()) : std::string("(folder)");
    return files;
}

// The stores' files as the installer may leave them: the main store holding the pack's digest alone.
void checkStoreFile(const fs::path& path, const std::string& bytes) {
    if (path.filename() != "settings.dat") misplaced(path, "a store's file");
    std::map<std::string, std::string> entries;
    ParseSettingsText(
        DecipherText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), SettingsKey()), entries);
    if (entries.size() > 1 || (entries.size() == 1 && entries.begin()->first != kPackName))
        misplaced(path, "the settings file holds more than the pack's record");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const testsupport::FsSandbox sandbox;
    static const bool constants = [] {
        ConstantsTable& table = ConstantsTable::GetInstance();
        Constant empty;
        empty.SetString("");
        while (table.GetCount() <= size_t(ConstantId::TimestampsFileName))
            table.Append(empty);
        table.GetMutable(ConstantId::SettingsFileName)->SetString("settings.dat");
        table.GetMutable(ConstantId::TimestampsFileName)->SetString("timestamps.dat");
        return true;
    }();
    (void)constants;
    const fs::path root = sandbox.root();
    const fs::path caches = root / "Library" / "Caches";
    fs::remove_all(root / "Library");
    SettingsStore::GetInstance().Reset();
    fs::create_directories(caches);
    fs::remove_all(root / "outside");
    fs::create_directories(root / "outside");
    fs::create_directory_symlink(root / "outside", caches / kFolderLink);
    std::ofstream(root / "outside.bin", std::ios::binary) << "outside";
    fs::create_symlink(root / "outside.bin", caches / kFileLink);
    const std::string packPath = GetPackFilePath(kPackName);
    std::ofstream(packPath, std::ios::binary) << fuzzsupport::inputText(data, size);
    const std::map<fs::path, std::string> before = filesUnder(root);

    PackManager packs;
    PackInstaller installer(packs, nullptr);
    installer.SetPackName(kPackName);
    for (int update = 0; update < kMostUpdates && installer.Update() != 1; ++update) {
    }

    uint64_t unpacked = 0;
    for (const auto& [path, bytes] : filesUnder(root)) {
        const auto earlier = before.find(path);
        if (earlier != before.end() && earlier->second == bytes) continue;
        unpacked += bytes.size();
        if (bytes.size() > PackReader::kMaxEntryBytes || unpacked > PackReader::kMaxPackBytes)
            misplaced(path, "past the pack reader's bounds");
        if (bytes == "(folder)" && path == root / "Library") continue;
        const fs::path relative = path.lexically_relative(caches);
        if (relative.empty() || *relative.begin() == "..") misplaced(path, "outside the caches folder");
        if (path.extension() == ".pack") misplaced(path, "a pack file");
        if (SettingsStore::IsStoreFile(relative.string())) checkStoreFile(path, bytes);
    }
    return 0;
}
