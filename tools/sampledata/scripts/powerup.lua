-- One powerup of one fighter. A heal adds its amount to the hitpoints at once, up to the fighter's
-- full health; an attack powerup raises the fighter's attack for its next attacks and a shield its
-- resistance for its next turns, as many as the powerup counts, and then puts the stat back. The
-- powerup names the fighter's stats as the monster's table holds them ("hitpoints", "attackPowerup",
-- "resistance", "maxHitpoints").
local ready = false
local stat = nil
local before = 0
local left = 0

function init()
    ready, stat, before, left = false, nil, 0, 0
end

function update(dt)
    if not ready then
        API_SetReadyToStart(true)
        ready = true
    end
end

-- The powerup's value for the stat: the current one scaled and raised.
local function boosted(powerup, current)
    return current * powerup.EffectMultiply + powerup.EffectAdd
end

local function heal(powerup, monster)
    local reference = monster.stats[powerup.ReferenceStat] or 0
    local amount = powerup.EffectAdd + reference * powerup.EffectMultiply
    local healed = math.min(monster.stats.hitpoints + amount, monster.stats.maxHitpoints)
    API_SetMonsterStat(monster.id, "hitpoints", math.max(healed, monster.stats.hitpoints))
    API_SetComplete()
    print("heal " .. monster.id)
end

local function boost(powerup, monster)
    before = monster.stats[powerup.Stat]
    if before == nil then
        print("no stat " .. tostring(powerup.Stat) .. " to raise")
        return
    end
    stat = powerup.Stat
    left = math.max(powerup.Counter, 1)
    API_SetReadyToStart(false)
    API_SetMonsterStat(monster.id, stat, boosted(powerup, before))
    print(stat .. " " .. monster.id)
end

-- One attack or turn of the boost is used; the last one puts the stat back.
local function spend()
    left = left - 1
    if left > 0 then return end
    local monster = API_GetMonster()
    if monster ~= nil then API_SetMonsterStat(monster.id, stat, before) end
    stat = nil
    API_SetComplete()
    API_SetReadyToStart(true)
end

function event(category, name, value)
    if category == "Powerup" and name == "Start" then
        local powerup, monster = API_GetPowerup(), API_GetMonster()
        if powerup == nil or monster == nil then return end
        if powerup.Stat == "hitpoints" then
            heal(powerup, monster)
        elseif stat == nil then
            boost(powerup, monster)
        end
    elseif category == "Combat" and stat == "attackPowerup" and name == "EndAttack" then
        spend()
    elseif category == "Combat" and stat == "resistance" and name == "EndTurn" then
        spend()
    end
end

function save()
end

function restore()
end
