/*
 * Checks that rows already read form a table the game can use by position. Each row must pass the
 * tests on its index, its kind and its value, and the first one that does not ends the check with
 * a message.
 */
#include "sampledata/ConstantsSource.h"

#include "core/constants/ConstantPositions.h"

namespace sampledata {
namespace {

// None stands for a word that is no kind at all, which CheckConstantRows reports as unknown.
Constant::Type kindOf(const std::string& kind) {
    if (kind == "int") return Constant::Int;
    if (kind == "float") return Constant::Float;
    if (kind == "string") return Constant::String;
    return Constant::None;
}

// The whole text has to be used up: "1.5" is no int because the point is left over. A string takes
// any value.
bool valueFits(const ConstantRow& row) {
    switch (kindOf(row.kind)) {
    case Constant::Int:
        return IsWholeNumber<int>(row.value);
    case Constant::Float:
        return IsWholeNumber<float>(row.value);
    default:
        return true;
    }
}

} // namespace

bool CheckConstantRows(const std::vector<ConstantRow>& rows, std::string& error) {
    if (rows.size() < kRequiredConstantCount) {
        error = std::to_string(rows.size()) + " rows, " + std::to_string(kRequiredConstantCount) + " needed";
        return false;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const ConstantRow& row = rows[i];
        const Constant::Type kind = kindOf(row.kind);
        const Constant::Type expected = ExpectedConstantKind(i);
        std::string problem;
        // The order matters: valueFits accepts everything for an unknown kind, so the kind has to
        // be tested before it.
        if (row.index != int(i))
            problem = "out of order";
        else if (kind == Constant::None)
            problem = "unknown kind \"" + row.kind + "\"";
        else if (expected != Constant::None && kind != expected)
            problem = "the game reads this position with another kind";
        else if (!valueFits(row))
            problem = "value \"" + row.value + "\" does not fit kind " + row.kind;
        if (!problem.empty()) {
            error = "position " + std::to_string(i) + ": " + problem;
            return false;
        }
    }
    return true;
}

} // namespace sampledata
