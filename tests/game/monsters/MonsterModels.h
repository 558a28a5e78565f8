/*
 * Builds in memory the egg, prop and adult models the monster tests write to their sandbox. Each
 * function fills a database source with one visual scene, adds the instance that refers to it as
 * "#scene", and returns the finished image as a string of bytes.
 */
#pragma once

#include "support/game/SkinStrip.h"

#include <string>
#include <vector>

namespace gametest {

// The egg: "egg" holding its "egg_root" and its touch box "bbox".
inline std::string eggModel() {
    bdae::SDatabaseSource source;
    bdae::SNodeSource egg =
        lumoratest::sceneNode("egg", {lumoratest::sceneNode("egg_root"), lumoratest::sceneNode("bbox")});
    egg.name = "egg";
    egg.children[0].name = "egg_root";
    egg.children[1].name = "bbox";
    // One unit up, so that a position taken from this node can be told from the egg's own origin.
    egg.children[0].position = {0.0f, 1.0f, 0.0f};
    source.visualScenes = {{"scene", "Scene", {egg}}};
    source.sceneInstances = {
        lumoratest::instanceOf(lumora::collada::instrecord::kVisualSceneInstance, "#scene")};
    return bdae::databaseImage(source);
}

// A prop: node "prop" holding a node of the name at the height.
inline std::string propModel(const char* inner, float height) {
    bdae::SDatabaseSource source;
    bdae::SNodeSource prop = lumoratest::sceneNode("prop", {lumoratest::sceneNode(inner)});
    prop.name = "prop";
    prop.children[0].name = inner;
    // The height shows in the tests: a baby on a "baby_dummy" at 2 is 2 above its carrier.
    prop.children[0].position = {0.0f, height, 0.0f};
    source.visualScenes = {{"scene", "Scene", {prop}}};
    source.sceneInstances = {
        lumoratest::instanceOf(lumora::collada::instrecord::kVisualSceneInstance, "#scene")};
    return bdae::databaseImage(source);
}

// The adult: the two-bone strip's skin under each module name of the four skin categories.
inline std::string adultModel() {
    bdae::SDatabaseSource source = bdae::twoBoneStrip();
    // Copied before the list is cleared, as it is the pattern for every module below.
    const bdae::SControllerSource skin = source.controllers[0];
    source.controllers.clear();
    // The order here gives the category indices 0 to 3 that the tests count through.
    const std::vector<std::pair<const char*, std::vector<const char*>>> categories = {
        {"TW_MSkin_Unique", {"unique_1-mesh-skin", "unique_2-mesh-skin", "unique_3-mesh-skin"}},
        {"TW_MSkin_Share12", {"share_12-mesh-skin", "share_12_empty-mesh-skin"}},
        {"TW_MSkin_Share13", {"share_13-mesh-skin", "share_13_empty-mesh-skin"}},
        {"TW_MSkin_Share23", {"share_23-mesh-skin", "share_23_empty-mesh-skin"}},
    };
    bdae::SInstanceSource modular;
    modular.kind = lumora::collada::instrecord::EIK_MODULAR_SKIN;
    for (const auto& [name, modules] : categories) {
        // The second field refers to the last module listed, "unique_3" or an "_empty" one, so the
        // order within each list matters.
        bdae::SModuleCategorySource category{name, std::string("#") + modules.back(), {}};
        for (const char* module : modules) {
            bdae::SControllerSource controller = skin;
            // Only the id differs between the nine controllers; the skins are alike and can be
            // told apart by reference alone.
            controller.id = module;
            source.controllers.push_back(controller);
            category.modules.push_back({std::string("#") + module, {}});
        }
        modular.categories.push_back(category);
    }
    // The modular instance replaces whatever the strip's first node held before.
    source.visualScenes[0].nodes[0].instances = {modular};
    source.sceneInstances = {
        lumoratest::instanceOf(lumora::collada::instrecord::kVisualSceneInstance, "#scene")};
    return bdae::databaseImage(source);
}

} // namespace gametest
