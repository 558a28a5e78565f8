-- One fight of a battle, in turns. In the player's turn the fighter's card offers its attack and the
-- fight waits for the player's tap (or a tap on the fighter itself); in the enemy's turn the enemy
-- attacks after a short wait. An attack plays one of the attacker's attack clips, as its animation set
-- draws it, and lands when the clip ends (at once for a monster without one, at the latest after a
-- while): a blow of the middle of the attacker's damage, raised by its element's bonus over the
-- defender's and its strength powerup, lowered by the defender's shield. A monster knocked out falls
-- (its knock-out clip, whose last pose it keeps, to the knock-out's sound), the medic comes for it and
-- lays it on the stretcher once there, and the fight ends when the medic has carried it away. A fight
-- given a new pair by the battle starts its duel again; in the tutorial's battle the tutorial's
-- resuming starts it.
local ENEMY, PLAYER = 0, 1
-- Seconds the enemy takes before it strikes, the longest an attack clip is waited for, and how much
-- harder a blow lands than the monster's damage, so that a fight takes a few turns.
local ENEMY_WAIT = 0.8
local LONGEST_CLIP = 2
local BLOW = 2.5
-- Seconds the medic walks to the knocked-out monster (its clip, data/3D/combat/medic.bdae), and the
-- longest the fight waits for the medic to carry it away.
local MEDIC_ARRIVES = 1
local LONGEST_RESCUE = 4

local running = false
local turn = PLAYER
local step = "idle"
local timer = 0
local carried = nil
local onStretcher = false
local fallClip = nil
local rescueLeft = 0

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

-- The knocked-out monster falls; the medic comes once the fall is over.
local function knockOut(defender)
    API_PlaySound("EVT_MONSTER_ANIM_DEAD")
    API_ShowMonsterKoFx(defender.id, true)
    carried = defender.id
    step = "falling"
    timer = LONGEST_CLIP
    fallClip = API_PlayMonsterAnimation(defender.id, "KO")
end

local function callMedic()
    API_RemoveDeadMonster(carried)
    step = "rescue"
    timer = MEDIC_ARRIVES
    rescueLeft = LONGEST_RESCUE
    onStretcher = false
end

local function layOnStretcher()
    if onStretcher then return end
    onStretcher = true
    API_AttachMonsterToMedic(carried)
end

local function finish()
    local winner = API_GetMonster(turn)
    API_EndSkirmish()
    running = false
    step = "idle"
    carried = nil
    print((turn == PLAYER and "won by " or "lost to ") .. winner.id)
end

local function land()
    local attacker, defender = API_GetMonster(turn), API_GetMonster(1 - turn)
    local damage = damageOf(attacker, defender)
    API_ApplyDamage(defender.id, false, damage)
    API_ShowFloatingDamage(defender.id, false, damage)
    API_EndTurnForMonster(turn)
    defender = API_GetMonster(1 - turn)
    if defender.isDying then
        knockOut(defender)
        return
    end
    turn = 1 - turn
    offerTurn()
end

-- The medic's walk: the monster goes onto the stretcher when the medic has reached it, and the fight
-- ends when the medic has gone, or after a while without a medic to watch.
local function rescue(dt)
    timer = timer - dt
    rescueLeft = rescueLeft - dt
    if timer <= 0 then layOnStretcher() end
    if rescueLeft <= 0 then
        layOnStretcher()
        finish()
    end
end

function init()
    running = false
    step = "idle"
    carried = nil
end

function update(dt)
    if not running then return end
    if step == "rescue" then
        rescue(dt)
    elseif step == "waiting" or step == "attacking" or step == "falling" then
        timer = timer - dt
        if timer > 0 then return end
        if step == "waiting" then
            attack()
        elseif step == "attacking" then
            land()
        else
            callMedic()
        end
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
    elseif category == "AnimationEvent" and value == "medic" and step == "rescue" then
        layOnStretcher()
        if name == "Finished" then finish() end
    elseif category == "CriticalHit" and name == "Activated" and step == "ordering" then
        API_HideCriticalHitButton()
        attack()
    elseif category == "AnimationEvent" and name == "Finished" and step == "attacking" then
        land()
    elseif category == "AnimationEvent" and name == "Finished" and step == "falling" and value == fallClip then
        callMedic()
    end
end

function save()
end

function restore()
end
