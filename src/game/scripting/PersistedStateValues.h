#pragma once

#include "core/scripting/ScriptExportable.h"
#include "game/scripting/ScriptValue.h"

#include <map>
#include <string>

// Values a machine's script keeps for itself under one name; written to the script as a new table.
class PersistedStateValues : public ScriptExportable {
public:
    void ExportToScript(lua_State* state) const override;

    std::map<std::string, ScriptValue> values;
};
