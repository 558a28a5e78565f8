/*
 * Gives the natives one way to read arguments, answer the calling movie and report to the game.
 * Arguments go through the script value's own conversions, and integers are then clamped. Answers
 * are built on the calling movie's player and written to the call's result, or dropped when the
 * call has none.
 */
#include "game/ui/common/NativeConventions.h"

#include "core/events/RequirementEvent.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/MovieRecord.h"
#include "game/data/HomeIslandControls.h"
#include "game/modes/GameMode.h"
#include "plume/FunctionCall.h"
#include "plume/base/String.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"

#include <cmath>
#include <limits>

namespace {} // namespace

int32_t ArgInt(const plume::FunctionCall& call, int32_t index) {
    return TruncatedInt(call.arg(index).toNumber());
}

int32_t TruncatedInt(double value) {
    const double number = std::trunc(value);
    // NaN passes every range comparison below as false and would reach the cast, which is
    // undefined for it.
    if (std::isnan(number)) return 0;
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    // The limits are compared as doubles, before the cast, because casting a number out of range
    // is undefined: 3000000000 gives 2147483647, and -2.7 gives -2.
    return number <= kLowest    ? std::numeric_limits<int32_t>::min()
           : number >= kHighest ? std::numeric_limits<int32_t>::max()
                                : int32_t(number);
}

double ArgNumber(const plume::FunctionCall& call, int32_t index) {
    return call.arg(index).toNumber();
}

bool ArgBool(const plume::FunctionCall& call, int32_t index) {
    return call.arg(index).toBool();
}

std::string ArgText(const plume::FunctionCall& call, int32_t index) {
    return call.arg(index).toString();
}

std::string ArgConvertedText(const plume::FunctionCall& call, int32_t index) {
    // The buffer must outlive the conversion, since the returned text is copied from it before it
    // goes.
    plume::String buffer;
    return call.arg(index).toString(buffer).c_str();
}

bool ArgIsNull(const plume::FunctionCall& call, int32_t index) {
    return call.arg(index).isNull();
}

plume::Player* CallingPlayer(const plume::FunctionCall& call) {
    return call.env ? call.env->getPlayer() : nullptr;
}

void SetResultObject(const plume::FunctionCall& call, const MovieRecord& record) {
    if (call.result) call.result->setObject(record.MakeObject(CallingPlayer(call)));
}

void SetResultArray(const plume::FunctionCall& call, const std::vector<plume::ASValue>& values) {
    if (!call.result) return;
    plume::ASArray* array = plume::ASArray::create(CallingPlayer(call));
    // The result holds the array before the values are pushed into it.
    call.result->setObject(array);
    for (const plume::ASValue& value : values)
        array->push(value);
}

void SetResultRecords(const plume::FunctionCall& call, const std::vector<MovieRecord>& records) {
    std::vector<plume::ASValue> objects;
    objects.reserve(records.size());
    for (const MovieRecord& record : records)
        objects.emplace_back(record.MakeObject(CallingPlayer(call)));
    // The objects are made even for a call without a result; only this last step checks for one.
    SetResultArray(call, objects);
}

void PostReport(const char* command, const char* argument, int32_t value) {
    engine::swf::FlashScriptCommandEvent(command, argument, value).Post();
}

void SendRequirement(int32_t kind) {
    RequirementEvent(kind).Send();
}

HomeIslandControls* HomeIsland() {
    GameServices* game = GameServices::Get();
    // The kind is checked first, so a visited island's mode is never asked for its controls.
    if (!game || game->GetGameStateKind() != kHomeIslandState) return nullptr;
    return HomeIslandControlsOf(game->GetGameMode());
}
