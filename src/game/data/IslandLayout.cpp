// ManagerRegistry, part: the island's layout file of items and static decors.
#include "game/data/IslandLayout.h"

#include "core/audio/GameAudio.h"
#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "engine/math/Transforms.h"
#include "engine/scene/GameSceneManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/templates/TemplateXmlReader.h"
#include "lumora/math/Quaternion.h"
#include "twf/log/Log.h"

#include "TiCPP/ticpp.h"

#include <cmath>

namespace {

// Pi divided by 180: a layout rotation of 90 becomes about 1.5708.
constexpr float kRadiansPerDegree = 0.017453292f;
// A skybox is drawn on its own, never merged into the static batch.
constexpr char kSkyboxNodeName[] = "skybox_max";

// One entry of either list; every attribute is required, and a missing number reads as 0.
struct LayoutEntry {
    std::string model;
    float x = 0.0f;
    float z = 0.0f;
    // In degrees about the vertical axis; items and decors each convert it before use.
    float rotation = 0.0f;
};

LayoutEntry ReadEntry(const ticpp::Element& element) {
    LayoutEntry entry;
    entry.model = TemplateXmlReader::ReadOptionalAttribute(element, "model").first;
    TemplateXmlReader::ReadIfPresent(element, "x", entry.x);
    TemplateXmlReader::ReadIfPresent(element, "z", entry.z);
    TemplateXmlReader::ReadIfPresent(element, "rotation", entry.rotation);
    return entry;
}

// Calls the visitor with each child of the name under the list element of the name, in order.
template <typename Visitor>
void ForEachEntry(const ticpp::Element& root, const char* listName, const char* childName, Visitor visit) {
    // The false makes TiCPP return null instead of throwing, so a layout without this list simply
    // places nothing from it.
    const ticpp::Element* list = root.FirstChildElement(listName, false);
    if (!list) return;
    for (const ticpp::Node* node = list->FirstChild(childName, false); node;
         node = node->NextSibling(childName, false))
        if (const ticpp::Element* child = node->ToElement()) visit(ReadEntry(*child));
}

void LogUnknownTemplate(const char* kind, const std::string& model) {
    twf::logf(twf::kStandardError, twf::LogSeverity::Warning, "Island layout: no %s template %s, skipped\n",
              kind, model.c_str());
}

// A turn about the vertical axis, from the half angle in double precision.
lumora::core::quaternion YawQuaternion(float degrees) {
    // A quaternion holds the sine and cosine of half the angle: 90 degrees gives a half angle of
    // about 0.785 and the quaternion (0, 0.707, 0, 0.707).
    const double half = double(degrees * kRadiansPerDegree) / 2.0;
    lumora::core::quaternion turn(0.0f, float(std::sin(half)), 0.0f, float(std::cos(half)));
    turn.normalize();
    return turn;
}

} // namespace

IslandLayoutServices IslandLayoutServices::FromGame(GameServices& game) {
    IslandLayoutServices services;
    services.decors =
        DecorServices::FromRegistry(game.GetManagers(), game.GetSceneLoader(), game.GetEffects());
    // Null when the scene manager is of another class; decors are then loaded but neither join the
    // scene nor its static batch.
    services.scene = dynamic_cast<GameSceneManager*>(game.GetSceneManager());
    // Holds the game by reference, so the services must not outlive it. The audio is looked up at
    // each tick and may be absent.
    services.tickSound = [&game] {
        if (GameAudio* audio = game.GetGameAudio()) audio->GetSoundManager().UpdateDuringLoading();
    };
    return services;
}

// Places the items first, then the static decors, each in file order. The templates must have been
// loaded before, because an entry whose template is not found is logged and skipped.
void ManagerRegistry::LoadIslandLayout(const std::string& path, const IslandLayoutServices& services) {
    // No layout file configured: nothing to place.
    if (path.empty()) return;
    const ticpp::Element* root = TemplateXmlReader::LoadRoot(path);
    if (!root) return;
    const auto tick = [&services] {
        if (services.tickSound) services.tickSound();
    };
    ForEachEntry(*root, "itemInstances", "itemInstance", [&](const LayoutEntry& entry) {
        const std::shared_ptr<ItemTemplate> itemTemplate = itemManager_->GetTemplate(entry.model);
        // Returns from the visitor only: this entry is dropped, without a tick, and the loop goes
        // on with the next.
        if (!itemTemplate) return LogUnknownTemplate("item", entry.model);
        const float radians = entry.rotation * kRadiansPerDegree;
        // The snap takes the angle as well as the point, so the angle has to be in radians by now.
        // The result, not the raw x and z of the file, becomes the item's place.
        const lumora::core::vector3df at =
            itemTemplate->GetLayout().SnapToGrid(lumora::core::vector3df(entry.x, 0.0f, entry.z), radians);
        lumora::core::matrix4 transform;
        MakeIdentityTransform(transform);
        transform.setRotationRadians(lumora::core::vector3df(0.0f, radians, 0.0f));
        transform.setTranslation(at);
        if (const ItemManager::ItemPtr item = itemManager_->CreateInstance(entry.model, transform))
            item->CreateGenerator();
        tick();
    });
    // Read once, so that the whole list is treated alike.
    const bool batching = ConstantsTable::GetInstance().Get(ConstantId::StaticBatching).GetInt() != 0;
    ForEachEntry(*root, "staticDecors", "staticDecor", [&](const LayoutEntry& entry) {
        // Each service function may be unset. Without findDecor every decor counts as unknown;
        // without loadScene nothing is placed; without the effect functions the decor just has no
        // effects.
        const std::shared_ptr<EntityTemplate> decor =
            services.decors.findDecor ? services.decors.findDecor(entry.model) : nullptr;
        if (!decor) return LogUnknownTemplate("static decor", entry.model);
        const DecorServices::NodePtr node =
            services.decors.loadScene ? services.decors.loadScene(decor->GetModelPath()) : nullptr;
        if (node) {
            // Unlike items, decors stand exactly where the file says, with no snapping to the
            // grid.
            node->setPositionXYZ(entry.x, 0.0f, entry.z);
            node->setRotation(YawQuaternion(entry.rotation));
            // The effects come after the position and rotation, so that attachEffects is handed a
            // node already standing and turned as the layout asks.
            const DecorServices::PlacementList* effects =
                services.decors.decorEffects ? services.decors.decorEffects(*decor) : nullptr;
            if (effects && services.decors.attachEffects) services.decors.attachEffects(*node, *effects);
            if (services.scene && services.scene->getRootSceneNode())
                services.scene->getRootSceneNode()->addChild(node);
            // The std::string makes this a comparison of the text, not of two pointers. A skybox
            // still joins the scene above; it is just kept out of the batch.
            if (services.scene && batching && node->getName() != std::string(kSkyboxNodeName))
                services.scene->AddToStaticBatch(node);
        }
        // Reached even when the model failed to load, since the attempt itself may have taken
        // time.
        tick();
    });
}
