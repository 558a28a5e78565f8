/*
 * Copies the map's entries, in key order, into a newly created script table.
 */
#include "game/scripting/PersistedStateValues.h"

void PersistedStateValues::ExportToScript(lua_State* state) const {
    const int table = CreateTable(state);
    for (const auto& entry : values)
        SetValueField(state, table, entry.first.c_str(), entry.second);
}
