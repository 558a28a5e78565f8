-- The campaign map. On entering it shows how far the player has come; when a mission was won since
-- the last visit (or the first one is still open) it first plays what changed: the won mission's
-- cutscene, the path to the new mission, the new archipelago and the pin's trip, then the marker
-- of the new mission. A tapped mission is flown to and its summary opened.
local step = "idle"

local function finish()
    API_ShowMarkerOnCurrentMission()
    API_PlayCurrentMissionMarkerAnimation()
    if API_CheckIfHasDummyToShow() then
        API_ShowMarkerOnDummy()
    end
    API_EnableCameraPanning()
    step = "idle"
    print("map ready")
end

-- The pin travels (when the two missions stand apart) while the camera follows to the new mission,
-- whose arrival always reports.
local function travel()
    API_MovePinToNewMission()
    API_MoveCameraToSelectedMission()
    step = "travel"
end

local function afterPath()
    if API_CheckIfNewContinentUnlocked() then
        API_MoveCameraToUnlockedArchipelago()
        API_PlayArchipelagoAnimation()
        step = "archipelago"
    else
        travel()
    end
end

local function reveal()
    API_ShowMapToLastSpot()
    API_ShowPathToLastSpot()
    API_SetPinOnLastMission()
    API_CenterCameraOnLastMission()
    if API_CheckIfHasPathToCurrentMission() then
        API_PlayNewPathAnimation()
        API_PlayNewPathFx()
        step = "path"
    else
        afterPath()
    end
end

local function showReached()
    API_ShowMapToCurrentSpot()
    API_ShowPathToCurrentSpot()
    API_SetPinOnCurrentMission()
    API_MoveCameraToSelectedMission(true)
    finish()
end

local function startCutscene()
    if API_ShowCutsceneDialog() then
        step = "cutscene"
    else
        reveal()
    end
end

function init()
    step = "idle"
    API_DisableCameraPanning()
    if not API_CheckIfNewMissionUnlocked() then
        showReached()
    elseif API_CheckIfCutsceneToShow() then
        -- The cutscene waits until no level-up or pop-up covers the screen.
        step = "waitForClearScreen"
    else
        reveal()
    end
end

function update(dt)
    if step == "waitForClearScreen" and API_CheckIfScreenIsClear() then
        startCutscene()
    end
end

function event(category, name, value)
    if category == "CampaignEvent" and name == "FullScreenInput" and step == "cutscene" then
        API_HideCutsceneDialog()
        startCutscene()
    elseif category == "CampaignEvent" and name == "MissionSelected" and step == "idle" then
        API_MoveCameraToSelectedMission()
        API_ShowSelectedMissionDialog()
    elseif category == "AnimationEvent" and name == "PathAnimationEnded" and step == "path" then
        afterPath()
    elseif category == "AnimationEvent" and name == "ArchipelagoAnimationEnded" and step == "archipelago" then
        travel()
    elseif category == "AnimationEvent" and name == "CameraAnimationEnded" and step == "travel" then
        finish()
    end
end

function save()
end

function restore()
end
