#pragma once

#include "game/data/ModeId.h"
#include "game/modes/InteractionMode.h"
#include "game/scriptedmodes/campaign/CampaignMapView.h"
#include "game/scriptedmodes/campaign/CampaignStateMachine.h"
#include "twf/event/CoreEvent.h"

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CampaignMapCamera;
class GameServices;

// The campaign map as an interaction mode of the home island: the map's scenes, camera, light and fog
// replace the island's view while it is up, every story mission's node gets its marker, and the map's
// script machine shows what changed since the last visit. Taps on markers and the HUD's previous and
// next buttons select missions.
class CampaignMapMode : public InteractionMode, public CampaignMapView, public twf::EventReceiver {
public:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;
    static constexpr int32_t kMarkerPickId = 0x100;

    // Where the map's scenes come from: the game's model files unless a test says otherwise.
    using SceneSource = std::function<NodePtr(const std::string& path)>;

    explicit CampaignMapMode(GameServices& game);
    ~CampaignMapMode() override;

    int32_t GetId() const override { return kCampaignMapMode; }
    void Enter() override;
    void Exit() override;
    void Update(float dt) override;
    bool HandleInput(twf::CoreEvent* event) override;
    bool onEvent(twf::CoreEvent& event) override;

    // The tutorial's selection, kept until the map is left.
    void SelectMission(const std::string& nodeId);
    void SelectMissionFromMap(const std::string& nodeId, bool playSound);
    void SetInputEnabled(bool enabled) { inputEnabled = enabled; }
    bool IsInputEnabled() const { return inputEnabled; }
    void SetDummyId(const std::string& nodeId) { dummyId = nodeId; }

    MissionPtr GetRememberedMission() const override { return rememberedMission; }
    bool IsNewSpotRevealed() const override { return newSpotRevealed; }
    void SetPanningEnabled(bool enabled) override { panningEnabled = enabled; }
    bool IsPanningEnabled() const { return panningEnabled; }
    const std::string& GetSelectedId() const override { return selectedId; }
    const std::string& GetDummyId() const override { return dummyId; }
    std::string GetCurrentSpot() const override;
    std::string GetLastSpot() const override;
    const std::vector<std::string>& GetRevealedSpots() const { return revealedSpots; }

    CampaignStateMachine& GetMachine() { return machine; }
    const NodePtr& GetMapScene() const { return mapScene; }
    const NodePtr& GetCameraTarget() const { return cameraTarget; }
    CampaignMapCamera* GetCamera() const;
    void SetSceneSource(SceneSource source) { sceneSource = std::move(source); }

private:
    struct WorldLook;
    // The scene of the file added under the parent at the map's height; none when it does not load.
    NodePtr LoadScene(const std::string& path, lumora::scene::ISceneNode* parent);
    void AddCamera();
    void ScanMissionNodes();
    void ApplyMapLook();
    void RestoreWorldLook();
    // The next or previous revealed spot from the selected mission's; empty when there is none.
    std::string NeighbourSpot(bool next) const;

    GameServices& game;
    SceneSource sceneSource;
    NodePtr mapScene;
    NodePtr pathsScene;
    NodePtr backdrop;
    NodePtr pinScene;
    boost::intrusive_ptr<CampaignMapCamera> camera;
    NodePtr cameraTarget;
    MissionPtr rememberedMission;
    bool newSpotRevealed = false;
    std::vector<std::string> revealedSpots;
    bool panningEnabled = true;
    bool inputEnabled = true;
    CampaignStateMachine machine;
    std::string selectedId;
    std::string dummyId;
    // What the map replaces for its visit and puts back when it is left.
    std::unique_ptr<WorldLook> worldLook;
};
