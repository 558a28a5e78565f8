-- The home island's first gameplay script: it starts the island's play, follows its monsters and
-- hands the island over to its next script, which keeps the registered step.
local elapsed = 0
step = 0

function initialize()
    elapsed = 0
    print("gameplay: initialize")
    Script_RegisterVariable("step")
    step = 3
    State_ChangeScript("scripts/gameplay_island.lua")
end

function update(dt)
    elapsed = elapsed + dt
end

function onEvent(category, happening, monster)
    if category == "monster" and happening == "level_changed" then
        print("gameplay: a monster changed level")
    end
end

function finalize()
    print("gameplay: finalize")
end
