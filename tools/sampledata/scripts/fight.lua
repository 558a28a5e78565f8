-- One fight of a battle: the player's copy and the enemy take turns; each attack plays its clip and
-- lands when the clip ends (at once for a monster without one), a critical hit doubles it, and the
-- fight ends when a side is knocked out and the medic called for it. A fight given a new pair by the
-- battle starts its duel again; in the tutorial's battle the tutorial's resuming starts it.
local ENEMY, PLAYER = 0, 1
local CRITICAL_FACTOR = 2

local running = false
local turn = PLAYER
local attacking = false
local critical = false
local carried = nil

-- The middle of the attacker's least and greatest damage, raised by its element's bonus over the
-- defender's (a missing pair counts as none) and its attack powerup, lowered by the defender's resistance.
local function damageOf(attacker, defender)
    local multiplier = API_GetElementBonusMultiplier(attacker.elementType, defender.elementType)
    if multiplier <= 0 then multiplier = 1 end
    local stats, resistance = attacker.stats, defender.stats.resistance
    local damage = (stats.damageMinimum + stats.damageMaximum) / 2
    if resistance <= 0 then resistance = 1 end
    return damage * multiplier * stats.attackPowerup / resistance
end

function init()
    running = false
    carried = nil
end

local land

function update(dt)
    if not running or attacking then return end
    local attacker = API_GetMonster(turn)
    if attacker == nil then return end
    attacking = true
    if turn == PLAYER then API_ShowCriticalHitButton() end
    if API_PlayMonsterAnimation(attacker.id, "ATTACK") == nil then land() end
end

land = function()
    local attacker, defender = API_GetMonster(turn), API_GetMonster(1 - turn)
    local damage = damageOf(attacker, defender)
    local hit = critical and turn == PLAYER
    if hit then damage = damage * CRITICAL_FACTOR end
    API_HideCriticalHitButton()
    API_ApplyDamage(defender.id, hit, damage)
    API_ShowFloatingDamage(defender.id, hit, damage)
    API_EndTurnForMonster(turn)
    critical = false
    defender = API_GetMonster(1 - turn)
    if defender.isDying then
        API_ShowMonsterKoFx(defender.id, true)
        carried = defender.id
        API_RemoveDeadMonster(defender.id)
        API_EndSkirmish()
        running = false
        return
    end
    turn = 1 - turn
    attacking = false
end

function event(category, name, value)
    local resumed = category == "TutorialEvent" and name == "Resume" and not running
    if (category == "flash" and name == "start_duel") or resumed then
        running, turn, attacking, critical = true, PLAYER, false, false
        print("duel " .. API_GetMonster(ENEMY).id .. " against " .. API_GetMonster(PLAYER).id)
    elseif category == "AnimationEvent" and value == "medic" then
        if name ~= "Finished" and carried ~= nil then API_AttachMonsterToMedic(carried) end
    elseif category == "CriticalHit" and name == "Activated" then
        critical = true
    elseif category == "AnimationEvent" and name == "Finished" and running and attacking then
        land()
    end
end
