-- One fight of a battle, in turns. In the player's turn the fighter's card offers its attack and the
-- fight waits for the player's tap (or a tap on the fighter itself); in the enemy's turn the enemy
-- attacks after a short wait. An attack plays one of the attacker's attack clips, as its animation set
-- draws it, and lands when the clip ends (at once for a monster without one, at the latest after a
-- while): a blow of the middle of the attacker's damage, raised by its element's bonus over the
-- defender's and its strength powerup, lowered by the defender's shield. The fight ends when a side
-- is knocked out (with the knock-out's sound) and the medic has taken it away. A fight given a new pair
-- by the battle starts its duel again; in the tutorial's battle the tutorial's resuming starts it.
local ENEMY, PLAYER = 0, 1
-- Seconds the enemy takes before it strikes, the longest an attack clip is waited for, and how much
-- harder a blow lands than the monster's damage, so that a fight takes a few turns.
local ENEMY_WAIT = 0.8
local LONGEST_CLIP = 2
local BLOW = 2.5

local running = false
local turn = PLAYER
local step = "idle"
local timer = 0
local carried = nil

local function damageOf(attacker, defender)
    local multiplier = API_GetElementBonusMultiplier(attacker.elementType, defender.elementType)
    if multiplier <= 0 then multiplier = 1 end
    local stats, resistance = attacker.stats, defender.stats.resistance
    local damage = (stats.damageMinimum + stats.damageMaximum) / 2
    if resistance <= 0 then resistance = 1 end
    return damage * multiplier * stats.attackPowerup * BLOW / resistance
end

local function offerTurn()
    if turn == PLAYER then
        API_ShowCriticalHitButton()
        step = "ordering"
    else
        step = "waiting"
        timer = ENEMY_WAIT
    end
end

local function attack()
    local attacker = API_GetMonster(turn)
    if attacker == nil then return end
    step = "attacking"
    timer = LONGEST_CLIP
    local clip = API_GetMonsterAnimation(attacker.id, "ATTACK")
    if clip == nil or clip.index == nil or API_PlayMonsterAnimationByIndex(attacker.id, clip.index, "") == nil then
        timer = 0
    end
end

local function land()
    local attacker, defender = API_GetMonster(turn), API_GetMonster(1 - turn)
    local damage = damageOf(attacker, defender)
    API_ApplyDamage(defender.id, false, damage)
    API_ShowFloatingDamage(defender.id, false, damage)
    API_EndTurnForMonster(turn)
    defender = API_GetMonster(1 - turn)
    if defender.isDying then
        API_PlaySound("EVT_MONSTER_ANIM_DEAD")
        API_ShowMonsterKoFx(defender.id, true)
        carried = defender.id
        API_RemoveDeadMonster(defender.id)
        API_EndSkirmish()
        running = false
        step = "idle"
        print((turn == PLAYER and "won by " or "lost to ") .. attacker.id)
        return
    end
    turn = 1 - turn
    offerTurn()
end

function init()
    running = false
    step = "idle"
    carried = nil
end

function update(dt)
    if not running then return end
    if step == "waiting" or step == "attacking" then
        timer = timer - dt
        if timer > 0 then return end
        if step == "waiting" then attack() else land() end
    end
end

local function startDuel()
    running, turn = true, PLAYER
    print("duel " .. API_GetMonster(ENEMY).id .. " against " .. API_GetMonster(PLAYER).id)
    offerTurn()
end

function event(category, name, value)
    local resumed = category == "TutorialEvent" and name == "Resume" and not running
    if (category == "flash" and name == "start_duel") or resumed then
        startDuel()
    elseif category == "AnimationEvent" and value == "medic" then
        if name ~= "Finished" and carried ~= nil then API_AttachMonsterToMedic(carried) end
    elseif category == "CriticalHit" and name == "Activated" and step == "ordering" then
        API_HideCriticalHitButton()
        attack()
    elseif category == "AnimationEvent" and name == "Finished" and step == "attacking" then
        land()
    end
end

function save()
end

function restore()
end
