/*
 * Supplies the two built-in neighbours, whose uids come from the constants table, and the prepared
 * islands shown when they are visited. A uid leads to a kind, the caller's callback turns the kind
 * into a file name, and LoadPreparedIsland reads that file into the visit's archive. Failures
 * along the way show as an empty path or a false return.
 */
#include "game/social/NpcFriends.h"

#include "core/constants/ConstantsTable.h"
#include "engine/save/SaveArchive.h"
#include "engine/ui/FriendProviders.h"
#include "twf/fs/FileStream.h"
#include "twf/log/Log.h"

namespace {

constexpr char kFirstNeighbourName[] = "Zodur";
constexpr char kSecondNeighbourName[] = "Doriz";
constexpr char kPreparedIslandFolder[] = "data/";
constexpr char kPreparedIslandExtension[] = ".sav";

std::string builtInFriendUid(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetString();
}

} // namespace

// Empty for any uid other than the two built-in ones, so the result also tells whether a uid is
// built in.
std::string BuiltInNeighbourName(const std::string& uid) {
    if (uid.empty()) return std::string();
    if (uid == builtInFriendUid(ConstantId::FirstBuiltInFriendId)) return kFirstNeighbourName;
    if (uid == builtInFriendUid(ConstantId::SecondBuiltInFriendId)) return kSecondNeighbourName;
    return std::string();
}

std::vector<std::shared_ptr<Friend>> MakeBuiltInNeighbours() {
    std::vector<std::shared_ptr<Friend>> neighbours;
    for (const ConstantId id : {ConstantId::FirstBuiltInFriendId, ConstantId::SecondBuiltInFriendId}) {
        auto neighbour = std::make_shared<Friend>(builtInFriendUid(id), kNpcProviderBit);
        neighbour->SetName(BuiltInNeighbourName(neighbour->GetUid()));
        neighbour->SetNeighbour(true);
        neighbours.push_back(std::move(neighbour));
    }
    return neighbours;
}

// 1 for the first built-in friend and 2 for any other uid, an unknown or empty one included.
int32_t PreparedIslandKind(const std::string& uid) {
    return !uid.empty() && uid == builtInFriendUid(ConstantId::FirstBuiltInFriendId) ? 1 : 2;
}

std::string PreparedIslandPath(const std::string& uid, const UnlockedName& unlocked) {
    // The callback may be unset; that and an empty name both give an empty path, which
    // LoadPreparedIsland rejects. A name "isle" gives "data/isle.sav".
    const std::string name = unlocked ? unlocked(PreparedIslandKind(uid)) : std::string();
    return name.empty() ? std::string() : kPreparedIslandFolder + name + kPreparedIslandExtension;
}

// On false the caller's archive is left as it was.
bool LoadPreparedIsland(const std::string& path, SaveArchive& archive) {
    if (path.empty()) {
        twf::log(twf::kStandardError, twf::LogSeverity::Error,
                 "No prepared island is named for the built-in neighbour\n");
        return false;
    }
    twf::FileStream stream;
    // Read into an archive of its own: one that stops half way gives the visit nothing of it.
    SaveArchive island(false);
    if (!stream.open(path.c_str(), twf::FILE_MODE_READ) || !island.LoadFromStream(stream)) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                  "Prepared island %s missing or unreadable: the island shows empty\n", path.c_str());
        return false;
    }
    // Copied only after the whole file has loaded. Streams are replaced by index from 0 up; this
    // loop does not touch those beyond the island's count.
    for (uint32_t i = 0; i < island.GetStreamCount(); ++i)
        archive.SetStreamData(i, island.GetStreamData(i), island.GetStreamSize(i));
    return true;
}
