#pragma once

#include "core/constants/ConstantsTable.h"

#include <string>

namespace gametest {

// The constants table of a test: zeros up to the entries it names, emptied again at the end.
class ConstantsScope {
public:
    explicit ConstantsScope(ConstantId last) {
        Constant zero;
        zero.SetInt(0);
        while (table().GetCount() <= static_cast<size_t>(last))
            table().Append(zero);
    }
    ~ConstantsScope() { table().Clear(); }
    ConstantsScope(const ConstantsScope&) = delete;
    ConstantsScope& operator=(const ConstantsScope&) = delete;

    void setInt(ConstantId id, int32_t value) { table().GetMutable(id)->SetInt(value); }
    void setFloat(ConstantId id, float value) { table().GetMutable(id)->SetFloat(value); }
    void setString(ConstantId id, const std::string& value) { table().GetMutable(id)->SetString(value); }

private:
    static ConstantsTable& table() { return ConstantsTable::GetInstance(); }
};

} // namespace gametest
