-- The lottery machine's script: one waiting state until its machine reports something.
local kWaiting = 0

function init()
    State_SetCurrentState(kWaiting)
end

function update(dt)
end

function event(category, name, value)
end

function save()
    State_SetPersistedValue("machine", "state", State_GetCurrentState())
end

function restore()
    local saved = State_GetPersistedValues("machine")
    if saved.state then State_SetCurrentState(saved.state) end
end
