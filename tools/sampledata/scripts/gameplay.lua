-- The home island's gameplay script: it starts the island's play and follows its monsters.
local elapsed = 0

function initialize()
    elapsed = 0
    print("gameplay: initialize")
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
