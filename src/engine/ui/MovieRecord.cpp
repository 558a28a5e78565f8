/*
 * Keeps named values in insertion order and turns them into ActionScript objects when a clip's
 * method is called. Values and lists are gathered first without a player; MakeObject then builds
 * the script objects on the movie's player, calling itself for nested lists. The two call
 * functions find the clip before building anything, so a missing clip costs no script objects.
 * MovieRecordOf copies a UiRecord into this form.
 */
#include "engine/ui/MovieRecord.h"

#include "engine/ui/UiRecord.h"

#include "plume/base/String.h"
#include "plume/fx/RenderFX.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"

plume::ASValue MovieRecord::Get(const std::string& name) const {
    for (const auto& member : members_)
        if (member.first == name) return member.second;
    return plume::ASValue();
}

MovieRecord& MovieRecord::Put(const std::string& name, plume::ASValue value) {
    for (auto& member : members_)
        if (member.first == name) {
            // A repeated name replaces the value but keeps its first position, so names stay
            // unique and the order is that of first use.
            member.second = std::move(value);
            return *this;
        }
    members_.emplace_back(name, std::move(value));
    return *this;
}

MovieRecord& MovieRecord::SetList(const std::string& name, std::vector<MovieRecord> records) {
    // The undefined placeholder is required: MakeObject walks members_ only, so a list without an
    // entry there would never reach the script object.
    Put(name, plume::ASValue());
    for (auto& list : lists_)
        if (list.first == name) {
            list.second = std::move(records);
            return *this;
        }
    lists_.emplace_back(name, std::move(records));
    return *this;
}

const std::vector<MovieRecord>* MovieRecord::GetList(const std::string& name) const {
    for (const auto& list : lists_)
        if (list.first == name) return &list.second;
    return nullptr;
}

plume::ASObject* MovieRecord::MakeObject(plume::Player* player) const {
    plume::ASObject* object = new plume::ASObject(player);
    for (const auto& member : members_) {
        const std::vector<MovieRecord>* list = GetList(member.first);
        if (!list) {
            object->setMember(plume::String(member.first.c_str()), member.second);
            continue;
        }
        plume::ASArray* array = plume::ASArray::create(player);
        // The array joins its object before it is filled. Each element is built by this same
        // method, so lists can nest inside the records of other lists.
        object->setMember(plume::String(member.first.c_str()), plume::ASValue(array));
        for (const MovieRecord& record : *list)
            array->push(plume::ASValue(record.MakeObject(player)));
    }
    return object;
}

namespace {

// The clip of the path in a movie that runs, else an invalid handle.
plume::CharacterHandle playingClip(plume::RenderFX* movie, const std::string& path) {
    // The player is checked too, because the callers create their script objects on it.
    if (!movie || !movie->getPlayer()) return plume::CharacterHandle();
    return movie->find(path.c_str());
}

} // namespace

void CallWithRecord(plume::RenderFX* movie, const std::string& path, const char* method,
                    const std::vector<plume::ASValue>& leading, const MovieRecord& record) {
    const plume::CharacterHandle clip = playingClip(movie, path);
    if (!clip.isValid()) return;
    // Copied because the record has to follow the leading values: two leading values make a call
    // with three arguments.
    std::vector<plume::ASValue> arguments = leading;
    arguments.emplace_back(record.MakeObject(movie->getPlayer()));
    clip.invokeMethod(method, arguments.data(), int(arguments.size()));
}

void CallWithRecords(plume::RenderFX* movie, const std::string& path, const char* method,
                     const std::vector<MovieRecord>& records) {
    const plume::CharacterHandle clip = playingClip(movie, path);
    if (!clip.isValid()) return;
    plume::ASArray* list = plume::ASArray::create(movie->getPlayer());
    const plume::ASValue argument(list);
    for (const MovieRecord& record : records)
        list->push(plume::ASValue(record.MakeObject(movie->getPlayer())));
    // An empty list still makes the call, with an empty array, so the clip can clear what it
    // showed before.
    clip.invokeMethod(method, &argument, 1);
}

MovieRecord MovieRecordOf(const UiRecord& record) {
    MovieRecord out;
    for (const auto& [name, value] : record.GetMembers()) {
        // There is no default case, so a new kind of UiValue needs its own case here or its
        // members are left out of the copy.
        switch (value.GetKind()) {
        case UiValue::Kind::Boolean:
            out.Set(name, value.GetBoolean());
            break;
        case UiValue::Kind::Number:
            out.Set(name, value.GetNumber());
            break;
        case UiValue::Kind::Text:
            out.Set(name, value.GetText());
            break;
        }
    }
    return out;
}
