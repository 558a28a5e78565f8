/*
 * Queues draws for the game's own passes and draws them after the engine's.
 * registerNodeForRendering puts a request into one of four lists or hands it to the engine, and
 * drawRenderLists later draws the lists in a fixed order: over the post effects solid then
 * transparent, layered, shadows. dropRenderLists empties them undrawn. The post-effects flag is
 * read both when registering and when drawing, so a change in between does not move entries
 * already queued.
 */
#include "engine/scene/GameSceneManager.h"

#include "core/constants/ConstantsTable.h"
#include "engine/postfx/PostEffects.h"

using lumora::scene::ISceneNode;

namespace {

// The node whose distance orders a shadow: its grandparent, or the nearest ancestor it has.
const ISceneNode* shadowAnchorOf(const ISceneNode* node) {
    // The node must not be null. One without a parent is its own anchor, and one whose parent has
    // none uses that parent.
    const ISceneNode* anchor = node;
    for (int up = 0; up < 2 && anchor->getParent(); ++up)
        anchor = anchor->getParent();
    return anchor;
}

} // namespace

GameSceneManager::GameSceneManager(const boost::intrusive_ptr<lumora::video::IVideoDriver>& driver,
                                   const boost::intrusive_ptr<lumora::io::IFileSystem>& fileSystem,
                                   const boost::intrusive_ptr<lumora::scene::ICuller>& culler)
    : CSceneManager(driver, fileSystem, culler) {}

GameSceneManager::~GameSceneManager() = default;

bool GameSceneManager::SGrandparentDistanceEntry::operator<(const SGrandparentDistanceEntry& other) const {
    if (key != other.key) return key < other.key;
    return getKey() < other.getKey();
}

bool GameSceneManager::registerNodeForRendering(
    ISceneNode* node, uint32_t context, const boost::intrusive_ptr<lumora::video::CMaterial>& material,
    void* renderData, uint32_t pass, const float* sortPosition, int32_t layer) {
    // Only the flag counts here, not ArePostEffectsActive: with the flag on but the effects not
    // running, the draw still goes to the pass-10 lists.
    if (pass == GRP_OVER_POST_EFFECTS && !postEffectsEnabled_) pass = lumora::scene::ERP_AUTOMATIC;
    if (pass < GRP_OVER_POST_EFFECTS || pass > GRP_SHADOW)
        return CSceneManager::registerNodeForRendering(node, context, material, renderData, pass,
                                                       sortPosition, layer);
    if (!node) return false;
    // Shadow entries ignore the layer worked out here: they ask the node for its own when
    // compared.
    if (layer == kNodeLayer) layer = node->getRenderingLayer();
    switch (pass) {
    case GRP_OVER_POST_EFFECTS:
        if (automaticPassOf(material.get()) == lumora::scene::ERP_TRANSPARENT)
            registerTransparent(overPostEffectsTransparentList_, node, renderData, material.get(), layer,
                                sortPosition);
        else
            registerSolid(overPostEffectsSolidList_, node, renderData, material.get(), layer);
        return true;
    case GRP_LAYERED:
        registerSolid(layeredList_, node, renderData, material.get(), layer);
        return true;
    default:
        RegisterShadow(node, renderData);
        return true;
    }
}

void GameSceneManager::RegisterShadow(ISceneNode* node, void* renderData) {
    const lumora::core::vector3df anchor = shadowAnchorOf(node)->getAbsoluteTransformation().getTranslation();
    const double distanceSq = anchor.getDistanceFromSQ(getCameraPosition());
    // The inverse makes nearer shadows sort later: at distance 2 the key is 0.25, at distance 10
    // it is 0.01. At distance 0 the division gives infinity, which sorts after every finite key.
    shadowList_.push_back({node, renderData, 1.0 / distanceSq});
}

bool GameSceneManager::ArePostEffectsActive() const {
    return postEffectsEnabled_ && ConstantsTable::GetInstance().Get(ConstantId::PostEffects).GetInt() >= 1 &&
           PostEffects::GetInstance();
}

void GameSceneManager::drawRenderLists(lumora::video::IVideoDriver* driver, bool clearLists) {
    // Asked once, so that Begin and Render stay paired even if the setting changes while the
    // engine's passes draw.
    const bool postEffects = ArePostEffectsActive();
    if (postEffects) PostEffects::GetInstance()->Begin();
    // The game never draws the shadow-volume pass.
    drawEnginePasses(driver, clearLists, false, false);
    if (postEffects) PostEffects::GetInstance()->Render();
    drawSortedList(overPostEffectsSolidList_, GRP_OVER_POST_EFFECTS, clearLists, false);
    drawSortedList(overPostEffectsTransparentList_, GRP_OVER_POST_EFFECTS, clearLists, false);
    drawSortedList(layeredList_, GRP_LAYERED, clearLists, false);
    drawSortedList(shadowList_, GRP_SHADOW, clearLists, false);
    // Comes last because shadow entries hold plain node pointers, which must stay valid until
    // their list is drawn.
    if (clearLists) processDeletionQueue();
}

void GameSceneManager::dropRenderLists() {
    shadowList_.clear();
    overPostEffectsSolidList_.clear();
    overPostEffectsTransparentList_.clear();
    layeredList_.clear();
    CSceneManager::dropRenderLists();
}
