-- The battle: the player's team is chosen beside the enemies, the fights start once their machines are
-- ready and run until one side has no monster left; then the outcome is shown, a victory rewarded, the
-- team sent to rest, the game saved and the battle ended on the campaign map.
local state = "choosing"
local paused = false

function init()
    state = "choosing"
    paused = false
end

local function startWhenReady()
    if not API_AreStateMachinesReady() then return end
    API_StartCombat()
    state = "fighting"
    print("fights started")
end

local function finish()
    API_ShowVictoryDialog()
    local won = API_DidPlayerWin()
    if won then
        API_RewardPlayerXP()
        API_RewardPlayerSoftCurrency()
    end
    API_ApplyRecoveryCooldowns()
    API_SaveGame()
    print(won and "battle won" or "battle lost")
    state = "over"
    API_EndCombat()
end

function update(dt)
    if state == "choosing" then
        API_ShowMonsterSelectionMenu()
        state = "selecting"
        print("choosing the team")
    elseif state == "starting" then
        startWhenReady()
    elseif state == "fighting" then
        API_UpdatePowerupCooldowns(dt)
        if API_AreAllFightsDone() then finish() end
    end
end

local function onPreparation(name, value)
    if name == "MonsterAddedClicked" then
        API_AddMonster(value)
        if API_AllMonstersAreAdded() then API_EnableStartFightButton() end
    elseif name == "MonsterRemovedClicked" then
        API_RemoveMonster(value)
        API_DisableStartFightButton()
    elseif name == "StartFightClicked" and API_AllMonstersAreAdded() then
        API_DisableStartFightButton()
        API_HideMonsterSelectionMenu()
        state = "starting"
    end
end

function event(category, name, value)
    if category == "FlashEvent" and state == "selecting" then
        onPreparation(name, value)
    elseif category == "flash" and name == "pause" then
        API_PauseGame()
        paused = true
    elseif category == "flash" and name == "play" and paused then
        API_UnpauseGame()
        paused = false
    elseif category == "flash" and name == "surrender" and state == "fighting" then
        API_SurrenderFight()
    elseif category == "CombatEvent" and name == "FullScreenInput" then
        API_HideCombatDialog()
    end
end

function save()
end

function restore()
end
