-- The gift lottery. The bell opens the level prompt; a free draw is taken when one is due; a silver or
-- gold one asks the player first whether to pay the boat, and is taken once the player accepts and
-- can pay (else the currency shop opens); the boat fetches the gift, whose card shows until the player
-- accepts it into the bag. Flash commands keep reaching this script after the visit, so it acts on
-- them only while its visit runs (from "init" to the quit button's "LotteryQuit") and only in the step
-- that expects them; the quit button is hidden while a draw is under way.
local BOAT_TRIP_CLIP = 407
local BELL_CLIP = 421
local FREE, SILVER, GOLD = 0, 1, 2
local LEVELS = { free = FREE, silver = SILVER, gold = GOLD }

local visiting = false
local step = "idle"
local gift = ""
-- The paid level the player is asked to pay for.
local asked = FREE

local function offerFreeDraw()
    if API_CheckIfPlayerHasFreePick() then
        API_ShowBellReadyToRingFx()
    else
        API_HideBellReadyToRingFx()
        API_HideBellIcon()
    end
end

local function backToIdle()
    step = "idle"
    API_ShowQuitButton()
    API_ShowTopBar()
    offerFreeDraw()
end

local function mayPay(level)
    if level == FREE then
        return API_CheckIfPlayerHasFreePick()
    end
    return API_CheckIfEnoughResource(level)
end

local function draw(level)
    if not mayPay(level) then
        if level ~= FREE then
            API_ShowHardCurrencyStore()
        end
        backToIdle()
        return
    end
    gift = API_PickGift(level)
    API_HideBellReadyToRingFx()
    API_PlayBoatAnimation(BOAT_TRIP_CLIP, false)
    step = "trip"
end

-- A paid chest is only drawn once the player has said yes to the boat's price.
local function choose(level)
    if level == FREE then
        draw(level)
        return
    end
    asked = level
    API_ShowLotteryDialogPayForBoat()
    step = "paying"
end

local function onFlash(command, argument)
    if step == "choosing" and command == "ChestPrompt" then
        local level = LEVELS[argument]
        if level then
            choose(level)
        else
            backToIdle()
        end
    elseif step == "paying" and command == "GenericPrompt" then
        if argument == "Yes" then
            draw(asked)
        else
            backToIdle()
        end
    elseif step == "card" and command == "GenericPrompt" and argument == "Yes" then
        API_GiveGiftToPlayer(gift)
        API_HideCard()
        API_HideLotteryGiftConfirmation()
        print("gift " .. gift .. " given")
        backToIdle()
    end
end

function init()
    visiting = true
    gift = ""
    backToIdle()
    print("visit begins")
end

function update(dt)
end

function event(category, name, value)
    if category == "flash" and name == "LotteryQuit" then
        visiting = false
    elseif category == "flash" then
        if visiting then
            onFlash(name, value)
        end
    elseif category == "LotteryEvent" and name == "BellRing" and step == "idle" then
        API_PlayBellAnimation(BELL_CLIP, false)
        API_HideQuitButton()
        API_ShowLotteryDialogChooseLevel()
        step = "choosing"
    elseif category == "AnimationEvent" and name == "BoatAnimationEnded" and step == "trip" then
        API_ShowCard(gift)
        API_ShowLotteryGiftConfirmation()
        step = "card"
    end
end

function save()
end

function restore()
end
