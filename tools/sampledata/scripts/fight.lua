-- One fight of a battle: the player's copy and the enemy take turns; each attack plays its clip and
-- lands when the clip ends, a critical hit doubles it, and the fight ends when a side is knocked out.
local ENEMY, PLAYER = 0, 1
local CRITICAL_FACTOR = 2

local running = false
local turn = PLAYER
local attacking = false
local critical = false

-- A draw between the attacker's least and greatest damage, raised by its element's bonus over the
-- defender's (a missing pair counts as none) and its attack powerup, lowered by the defender's resistance.
local function damageOf(attacker, defender)
    local multiplier = API_GetElementBonusMultiplier(attacker.elementType, defender.elementType)
    if multiplier <= 0 then multiplier = 1 end
    local stats, resistance = attacker.stats, defender.stats.resistance
    local damage = stats.damageMinimum + math.random() * (stats.damageMaximum - stats.damageMinimum)
    if resistance <= 0 then resistance = 1 end
    return damage * multiplier * stats.attackPowerup / resistance
end

function init()
    running = false
end

function update(dt)
    if not running or attacking then return end
    local attacker = API_GetMonster(turn)
    if attacker == nil then return end
    attacking = true
    if turn == PLAYER then API_ShowCriticalHitButton() end
    API_PlayMonsterAnimation(attacker.id, "ATTACK")
end

local function land()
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
        API_EndSkirmish()
        running = false
        return
    end
    turn = 1 - turn
    attacking = false
end

function event(category, name, value)
    if category == "flash" and name == "start_duel" then
        running, turn, attacking, critical = true, PLAYER, false, false
    elseif category == "CriticalHit" and name == "Activated" then
        critical = true
    elseif category == "AnimationEvent" and name == "Finished" and running then
        land()
    end
end
