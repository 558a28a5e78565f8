-- The battle: the player's team is chosen, the fights run, and the battle reports when all are done.
local paused = false

function init()
    paused = false
end

function update(dt)
end

function event(category, name, value)
    if category == "flash" and name == "pause" then
        API_PauseGame()
        paused = true
    elseif category == "flash" and name == "play" and paused then
        API_UnpauseGame()
        paused = false
    elseif category == "CombatEvent" and name == "FullScreenInput" then
        API_HideCombatDialog()
    end
end

function save()
end

function restore()
end
