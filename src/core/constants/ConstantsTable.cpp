#include "core/constants/ConstantsTable.h"

#include "core/constants/ConstantsLoader.h"
#include "core/memory/GameNew.h"
#include "twf/log/Log.h"

#include <cstdlib>

ConstantsTable& ConstantsTable::GetInstance() {
    static ConstantsTable* table = GAME_NEW ConstantsTable();
    return *table;
}

void ConstantsTable::Load() {
    Clear();
    if (ConstantsLoader().Load(*this)) return;
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Fatal, "Fatal error. Could not read constants file\n");
    std::exit(-1);
}

const Constant& ConstantsTable::Get(ConstantId id) const {
    static const Constant neutral;
    const auto index = static_cast<size_t>(id);
    return index < entries_.size() ? entries_[index] : neutral;
}

Constant* ConstantsTable::GetMutable(ConstantId id) {
    const auto index = static_cast<size_t>(id);
    return index < entries_.size() ? &entries_[index] : nullptr;
}

void ConstantsTable::Clear() {
    entries_.clear();
    names_.clear();
}

void ConstantsTable::Swap(ConstantsTable& other) {
    entries_.swap(other.entries_);
    names_.swap(other.names_);
}

float ConstantFloat(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetFloat();
}

std::string ConstantText(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetString();
}
