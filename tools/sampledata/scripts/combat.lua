-- The battle. The enemies and the player's monsters show at once, under the mission's opening text;
-- once the player has tapped it away the player chooses the team beside the enemies (a resting monster may be woken for crystals, a chosen one taken back)
-- and starts the fight; the fighters walk to their spots while the camera flies to the fight, and the
-- fights start once their machines are ready. The battle's theme plays from the team choice, its fight
-- music from the fights' start. They run until one side has no monster left, or the player gives up. The team is then sent to rest, the outcome shown, a victory rewarded and the game
-- saved; the battle ends on the campaign map once the player has closed the tallies. The quit button
-- of the preparation goes back to the map without a fight.
local step = "opening"
local team = {}
local waking = nil
local arrivals = 0
local cameraReady = false
local moving = 0
-- The seconds the walk to the fight's spots may take at the most.
local LONGEST_MOVE = 4

function init()
    step = "opening"
    team = {}
    waking = nil
end

-- The combat copies' ids in slot order.
local function copies()
    local ids = {}
    for slot, copy in ipairs({ API_GetPlayerMonsters() }) do
        ids[slot] = copy and copy.id
    end
    return ids
end

-- The monster joins the team; its copy is the one that was not there before.
local function add(monster)
    local before = copies()
    API_AddMonster(monster)
    for slot, id in ipairs(copies()) do
        if id ~= nil and id ~= before[slot] then team[monster] = id end
    end
    if API_AllMonstersAreAdded() then API_EnableStartFightButton() end
end

local function remove(monster)
    if team[monster] == nil then return end
    API_RemoveMonster(team[monster])
    team[monster] = nil
    API_DisableStartFightButton()
end

local function choose(monster)
    if API_IsMonsterInRecovery(monster) then
        waking = monster
        API_ShowConfirmRecoverDialog(monster)
    else
        add(monster)
    end
end

local function wake(answer)
    local monster = waking
    waking = nil
    if answer ~= "Yes" then return end
    if API_HasPlayerEnoughToRecoverMonster(monster) then
        add(monster)
    else
        API_ShowHardCurrencyStore()
    end
end

local function startFight()
    API_DisableStartFightButton()
    API_HideMonsterSelectionMenu()
    arrivals, cameraReady, moving = 0, false, 0
    API_MoveMonstersToCombatSpots()
    API_SetCameraToCombatCam()
    step = "moving"
end

local function leave()
    API_DisableStartFightButton()
    API_HideMonsterSelectionMenu()
    step = "over"
    API_EndCombat()
end

local function finish()
    local won = API_DidPlayerWin()
    API_ApplyRecoveryCooldowns()
    API_ShowVictoryDialog()
    if won then
        API_RewardPlayerXP()
        API_RewardPlayerSoftCurrency()
        API_ShowVictoryFX()
    end
    API_SaveGame()
    print(won and "battle won" or "battle lost")
    step = "outcome"
end

function update(dt)
    if step == "opening" then
        API_PlayMusic("EVT_MUSIC_PRE_COMBAT")
        API_ShowMonsterSelectionMenu()
        API_ShowCombatDialog()
        step = "reading"
        print("choosing the team")
    elseif step == "moving" then
        -- Every fighter of both sides has arrived and so has the camera; a fighter that cannot walk
        -- (no model) holds the fight no longer than a while.
        moving = moving + dt
        if (cameraReady and arrivals >= 2 * #copies()) or moving >= LONGEST_MOVE then step = "starting" end
    elseif step == "starting" and API_AreStateMachinesReady() then
        API_PlayMusic("EVT_MUSIC_COMBAT")
        API_StartCombat()
        step = "fighting"
        print("fights started")
    elseif step == "fighting" then
        API_UpdatePowerupCooldowns(dt)
        if API_AreAllFightsDone() then finish() end
    end
end

local function onChoosing(category, name, value)
    if category == "FlashEvent" and name == "MonsterAddedClicked" then
        choose(value)
    elseif category == "FlashEvent" and name == "MonsterRemovedClicked" then
        remove(value)
    elseif category == "flash" and name == "GenericPrompt" and waking ~= nil then
        wake(value)
    elseif (category == "flash" or category == "FlashEvent") and name == "StartFightClicked" and
        API_AllMonstersAreAdded() then
        startFight()
    elseif category == "flash" and name == "AbortFightClicked" then
        leave()
    end
end

-- The pause (its button, or the game sent to the background) holds the battle until the player goes on.
function event(category, name, value)
    if category == "flash" and name == "Pause" then
        API_PauseGame()
    elseif category == "flash" and name == "CombatPauseDialog" and value == "resume" then
        API_UnpauseGame()
    elseif step == "fighting" and category == "flash" and name == "CombatPauseDialog" and value == "surrender" then
        API_SurrenderFight()
    elseif step == "reading" and category == "CombatEvent" and name == "FullScreenInput" then
        API_HideCombatDialog()
        step = "choosing"
    elseif step == "choosing" then
        onChoosing(category, name, value)
    elseif category == "AnimationEvent" and name == "IsInPlace" then
        arrivals = arrivals + 1
    elseif category == "CameraEvent" and name == "IsInPlace" then
        cameraReady = true
    elseif step == "outcome" and category == "flash" and name == "MonsterTallyDialog" then
        step = "over"
        API_EndCombat()
    end
end

function save()
end

function restore()
end
