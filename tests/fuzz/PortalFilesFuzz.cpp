// The native portal's file readers: the input as profile.sav and as trophy.sav (read, then rewritten
// by a trophy and an account), and as a trophy list reply.
#include "FuzzFiles.h"
#include "FuzzInput.h"

#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/TWLiveManager/PortalFiles.h"

#include <fstream>

namespace {

constexpr int32_t kAccount = 42;

void writeDocument(const std::string& name, const std::string& bytes) {
    std::ofstream(twlive::GetDocumentsPath(name), std::ios::binary) << bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzzsupport::inputText(data, size);
    twlive::SetPathPrefixes(fuzzsupport::sandbox().file("bundle") + "/",
                            fuzzsupport::sandbox().file("Documents") + "/");
    writeDocument(twlive::kProfileFile, bytes);
    char name[16], password[16];
    twlive::LoadProfile(name, sizeof name, password, sizeof password);

    writeDocument(twlive::kTrophyFile, bytes);
    twlive::LoadTrophyData(kAccount);
    twlive::NotifyTrophy(int32_t(size % twlive::kTrophyCount));
    writeDocument(twlive::kTrophyFile, bytes);
    twlive::BindTrophyAccount(kAccount);
    const std::optional<std::vector<uint8_t>> flags = twlive::LoadTrophyData(kAccount);

    const std::vector<twlive::TrophyInfo> list = twlive::ParseTrophyList(bytes.data(), bytes.size());
    if (flags) twlive::FlaggedTrophyIds(list, *flags);
    return 0;
}
