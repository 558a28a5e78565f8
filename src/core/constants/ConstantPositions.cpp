#include "core/constants/ConstantPositions.h"

#include "core/constants/ConstantsTable.h"

namespace {

// Names of files in the caches folder: an empty one would name the folder itself.
constexpr ConstantId kFileNamePositions[] = {ConstantId::SettingsFileName, ConstantId::TimestampsFileName};

const char* kindName(Constant::Type kind) {
    static const char* const kNames[] = {"none", "int", "float", "string"};
    return kNames[kind];
}

} // namespace

Constant::Type ExpectedConstantKind(size_t index) {
    if (index >= kRequiredConstantCount) return Constant::None;
    switch (kReadConstantKinds[index]) {
    case 'i':
        return Constant::Int;
    case 'f':
        return Constant::Float;
    case 's':
        return Constant::String;
    default:
        return Constant::None;
    }
}

bool CheckConstants(const ConstantsTable& table, std::string& problem) {
    if (table.GetCount() < kRequiredConstantCount) {
        problem = std::to_string(table.GetCount()) + " constants, " + std::to_string(kRequiredConstantCount) +
                  " needed";
        return false;
    }
    for (size_t i = 0; i < kRequiredConstantCount; ++i) {
        const Constant::Type expected = ExpectedConstantKind(i);
        const Constant::Type found = table.Get(static_cast<ConstantId>(i)).GetType();
        if (expected != Constant::None && found != expected) {
            problem = "constant " + std::to_string(i) + " is " + kindName(found) + ", " + kindName(expected) +
                      " expected";
            return false;
        }
    }
    for (const ConstantId position : kFileNamePositions) {
        if (table.Get(position).GetString().empty()) {
            problem = "constant " + std::to_string(static_cast<size_t>(position)) + " names no file";
            return false;
        }
    }
    return true;
}
