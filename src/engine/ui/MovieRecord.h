#pragma once

#include "plume/ASValue.h"

#include <string>
#include <utility>
#include <vector>

namespace plume {
class ASObject;
class Player;
class RenderFX;
} // namespace plume

// The named members of one record handed to a movie's ActionScript, kept in order so the glue and
// its tests can read them before they become a script object on the movie's player.
class MovieRecord {
public:
    MovieRecord& Set(const std::string& name, bool value) { return Put(name, plume::ASValue(value)); }
    MovieRecord& Set(const std::string& name, int value) { return Put(name, plume::ASValue(value)); }
    MovieRecord& Set(const std::string& name, double value) { return Put(name, plume::ASValue(value)); }
    MovieRecord& Set(const std::string& name, const std::string& value) {
        return Put(name, plume::ASValue(value.c_str()));
    }
    MovieRecord& Set(const std::string& name, const char* value) { return Put(name, plume::ASValue(value)); }
    // A member that becomes a script array of the records' objects.
    MovieRecord& SetList(const std::string& name, std::vector<MovieRecord> records);

    // Undefined for a name not set.
    plume::ASValue Get(const std::string& name) const;
    const std::vector<std::pair<std::string, plume::ASValue>>& GetMembers() const { return members_; }
    // Null for a name not set as a list.
    const std::vector<MovieRecord>* GetList(const std::string& name) const;

    // A new script object of the player with the members.
    plume::ASObject* MakeObject(plume::Player* player) const;

private:
    MovieRecord& Put(const std::string& name, plume::ASValue value);

    std::vector<std::pair<std::string, plume::ASValue>> members_;
    // A list member keeps its place among the members with an undefined value.
    std::vector<std::pair<std::string, std::vector<MovieRecord>>> lists_;
};

class UiRecord;
// The members of a record as the glue kept them, in their order and kinds.
MovieRecord MovieRecordOf(const UiRecord& record);

// The method of the movie's clip at the path, with the leading values and then the record as a script
// object; nothing without the movie, its player or the clip.
void CallWithRecord(plume::RenderFX* movie, const std::string& path, const char* method,
                    const std::vector<plume::ASValue>& leading, const MovieRecord& record);
// The same with a list of records, handed as one script array of objects.
void CallWithRecords(plume::RenderFX* movie, const std::string& path, const char* method,
                     const std::vector<MovieRecord>& records);
