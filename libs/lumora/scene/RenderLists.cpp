// CSceneManager, part: its render lists: registering nodes' parts for the passes and drawing the
// lists in their pass order.
#include "lumora/core/Sorting.h"
#include "lumora/scene/MaterialPairAnswers.h"
#include "lumora/scene/SceneManager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lumora {
namespace scene {

// An entry of a list sorted by material, with the index of its material among the list's and its
// part's material key, read once: the sort would otherwise visit the node at every comparison. Not in
// the anonymous namespace: the scratch that keeps them from frame to frame is the scene manager's.
template <class Entry> struct SMaterialKeyed {
    Entry entry;
    // Position in the sorted list of distinct materials, or kNoMaterial; it is only meaningful
    // together with the answers reset for that same list.
    uint32_t material;
    int32_t partKey;
};

namespace {

// The render data pointer carries a part number in its value and is not dereferenced here; only
// its low 32 bits count.
uint32_t toPart(void* renderData) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(renderData));
}

int32_t layerOf(const ISceneNode* node) {
    return node ? node->getRenderingLayer() : 0;
}

// An entry without a material or a node gets key 0 and its node is not asked.
template <class Entry> int32_t partKeyOf(const Entry& entry) {
    return entry.material && entry.node ? entry.node->getPartMaterialKey(toPart(entry.renderData)) : 0;
}

// Steps 2 and 3 of the default order, once the layers are equal.
template <class Entry>
bool materialOrderLess(const SMaterialKeyed<Entry>& a, const SMaterialKeyed<Entry>& b,
                       CMaterialPairAnswers& answers) {
    // The pair answers are asked only when both entries have a material, so kNoMaterial never
    // reaches them. Entries without one come before those with one, and among themselves they go
    // by node address, which keeps the ordering consistent.
    if (!a.entry.material || !b.entry.material) {
        if (a.entry.material == b.entry.material)
            return reinterpret_cast<uintptr_t>(a.entry.node) < reinterpret_cast<uintptr_t>(b.entry.node);
        return reinterpret_cast<uintptr_t>(a.entry.material) < reinterpret_cast<uintptr_t>(b.entry.material);
    }
    // Compatible materials are ordered by part key alone, so parts with equal keys can end up next
    // to each other even when their material objects differ.
    if (answers.compatible(a.material, b.material)) return a.partKey < b.partKey;
    return answers.orderLess(a.material, b.material);
}

// The list's distinct materials, ascending, into `materials`.
template <class Entry>
void collectMaterials(const std::vector<Entry>& list, std::vector<const video::CMaterial*>& materials) {
    materials.clear();
    for (const Entry& entry : list)
        if (entry.material) materials.push_back(entry.material);
    // Sorting by address serves two later steps: std::unique removes only adjacent duplicates, and
    // indexAmong searches by bisection. A list with materials B, A, none, B, where A has the lower
    // address, becomes A, B.
    std::sort(materials.begin(), materials.end());
    materials.erase(std::unique(materials.begin(), materials.end()), materials.end());
}

// The material must be in the vector: for an absent one the bisection would give the index of a
// neighbour or the size. In A, B the material B gets index 1.
uint32_t indexAmong(const std::vector<const video::CMaterial*>& materials, const video::CMaterial* material) {
    if (!material) return CMaterialPairAnswers::kNoMaterial;
    return static_cast<uint32_t>(std::lower_bound(materials.begin(), materials.end(), material) -
                                 materials.begin());
}

// The heap sort of the entries by `less`, run on keyed copies and written back. The copies, the
// materials and their answers stay in `keyed` and `scratch` for the next frame's sort.
template <class Entry, class Scratch, class Less>
void sortByMaterial(std::vector<Entry>& list, std::vector<SMaterialKeyed<Entry>>& keyed, Scratch& scratch,
                    Less less) {
    if (list.size() < 2) return;
    collectMaterials(list, scratch.materials);
    // The copies left from the last sort may point to nodes that are gone by now, so they are
    // dropped before anything reads them; the vector's memory is kept.
    keyed.clear();
    for (const Entry& entry : list)
        keyed.push_back({entry, indexAmong(scratch.materials, entry.material), partKeyOf(entry)});
    // The answers are addressed by material index, so they must be reset for this list's materials
    // before the first comparison. Answers from another list would belong to other materials.
    scratch.answers.reset(scratch.materials);
    CMaterialPairAnswers& answers = scratch.answers;
    // A heap sort is not stable: entries that compare equal may leave in a different order than
    // they were registered.
    core::heapsort(keyed.data(), static_cast<int>(keyed.size()),
                   [&answers, &less](const SMaterialKeyed<Entry>& a, const SMaterialKeyed<Entry>& b) {
                       return less(a, b, answers);
                   });
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = keyed[i].entry;
}

} // namespace

// The material list and the answers are shared by the solid and the transparent sorts and refilled
// by each, so only one sort may run at a time. The keyed copies are separate because their entry
// types differ.
struct CSceneManager::SMaterialSortScratch {
    std::vector<const video::CMaterial*> materials;
    CMaterialPairAnswers answers;
    std::vector<SMaterialKeyed<SDefaultNodeEntry>> solid;
    std::vector<SMaterialKeyed<STransparentNodeEntry>> transparent;
};

// Defined here because the scratch type is complete only in this file; deleting it through a mere
// declaration would not run the destructors of its vectors.
void CSceneManager::SMaterialSortScratchDeleter::operator()(SMaterialSortScratch* scratch) const {
    delete scratch;
}

// Created at the first sort and reused from then on.
CSceneManager::SMaterialSortScratch& CSceneManager::materialSortScratch() {
    if (!materialSort_) materialSort_.reset(new SMaterialSortScratch);
    return *materialSort_;
}

bool CSceneManager::SRenderDataSortNodeEntry::operator<(const SRenderDataSortNodeEntry& other) const {
    return toPart(renderData) < toPart(other.renderData);
}

int32_t CSceneManager::SDrawLayerDistanceNodeEntry::getKey() const {
    return layerOf(node);
}

// Lower layers come first and, within a layer, smaller distances. Layer 0 at distance 9 therefore
// precedes layer 1 at distance 2. The layer is read from the node at each comparison, so it must
// not change during a sort.
bool CSceneManager::SDrawLayerDistanceNodeEntry::operator<(const SDrawLayerDistanceNodeEntry& other) const {
    const int32_t layer = layerOf(node);
    const int32_t otherLayer = layerOf(other.node);
    if (layer != otherLayer) return layer < otherLayer;
    return distance < other.distance;
}

// Higher layers come first, the reverse of SDrawLayerDistanceNodeEntry. The layer was stored at
// registration, so changing the node's layer afterwards does not move the entry.
void CSceneManager::sortList(std::vector<SDefaultNodeEntry>& list) {
    SMaterialSortScratch& scratch = materialSortScratch();
    sortByMaterial(list, scratch.solid, scratch,
                   [](const SMaterialKeyed<SDefaultNodeEntry>& a, const SMaterialKeyed<SDefaultNodeEntry>& b,
                      CMaterialPairAnswers& answers) {
                       if (a.entry.layer != b.entry.layer) return a.entry.layer > b.entry.layer;
                       return materialOrderLess(a, b, answers);
                   });
}

void CSceneManager::sortList(std::vector<STransparentNodeEntry>& list) {
    SMaterialSortScratch& scratch = materialSortScratch();
    sortByMaterial(list, scratch.transparent, scratch,
                   [](const SMaterialKeyed<STransparentNodeEntry>& a,
                      const SMaterialKeyed<STransparentNodeEntry>& b, CMaterialPairAnswers& answers) {
                       if (a.entry.layer != b.entry.layer) return a.entry.layer > b.entry.layer;
                       // Farther entries come first so that nearer ones blend over them: 25 is
                       // drawn before 4. Material order decides only between equal distances,
                       // because grouping by material any earlier would break the back-to-front
                       // order.
                       if (a.entry.distance != b.entry.distance) return a.entry.distance > b.entry.distance;
                       return materialOrderLess(a, b, answers);
                   });
}

// Returns whether the node is now in a list; a null node or an unknown pass adds nothing. The
// light and transparent distances are computed here from cameraPosition_, so the camera position
// must be up to date before nodes register.
bool CSceneManager::registerNodeForRendering(ISceneNode* node, uint32_t context,
                                             const boost::intrusive_ptr<video::CMaterial>& material,
                                             void* renderData, uint32_t pass, const float* sortPosition,
                                             int32_t layer) {
    if (!node) return false;
    if (layer == kNodeLayer) layer = node->getRenderingLayer();
    switch (pass) {
    case ERP_CAMERA:
        // A camera is listed once, and a repeated registration returns false. The other lists take
        // duplicates, since a node may register several parts.
        for (const SUnsortedNodeEntry& entry : cameraList_)
            if (entry.node == node) return false;
        cameraList_.push_back({node, renderData});
        return true;
    case ERP_LIGHT: {
        const core::vector3df position = node->getAbsoluteTransformation().getTranslation();
        const float distanceSq = position.getDistanceFromSQ(cameraPosition_);
        const float extentSq = node->getBoundingBox().getExtent().getLengthSQ();
        // Half the squared box diagonal is taken off the squared distance, so a large light counts
        // as nearer. At distance 10 with a diagonal of 10 the key is 100 - 50 = 50, less than the
        // 64 of a tiny light at distance 8. The key can be negative.
        lightList_.push_back({node, renderData, double(distanceSq) - 0.5 * double(extentSq)});
        return true;
    }
    case ERP_SKY:
        skyList_.push_back({node, renderData});
        return true;
    case ERP_VIEW:
        viewPassList_.push_back({node, renderData});
        return true;
    case ERP_SHADOW_VOLUME:
        shadowVolumeList_.push_back({node, renderData});
        return true;
    case ERP_AFTER_SHADOW:
        afterShadowList_.push_back({node, renderData});
        return true;
    case ERP_SOLID:
        registerSolid(solidList_, node, renderData, material.get(), layer);
        return true;
    case ERP_SECOND_SOLID:
        registerSolid(secondSolidList_, node, renderData, material.get(), layer);
        return true;
    case ERP_TRANSPARENT:
        // In opaque-only mode the entry is sorted as a solid one, and its sort position is
        // ignored.
        if (opaqueOnly_)
            registerSolid(solidList_, node, renderData, material.get(), layer);
        else
            registerTransparent(transparentList_, node, renderData, material.get(), layer, sortPosition);
        return true;
    case ERP_AUTOMATIC:
        return registerAutomatic(node, renderData, material.get(), layer, sortPosition);
    default:
        return false;
    }
}

// The entry keeps plain pointers and takes no reference, so the node and the material must live
// until the list is drawn or dropped. The material may be null.
void CSceneManager::registerSolid(std::vector<SDefaultNodeEntry>& list, ISceneNode* node, void* renderData,
                                  video::CMaterial* material, int32_t layer) {
    list.push_back({node, renderData, material, layer});
}

void CSceneManager::registerTransparent(std::vector<STransparentNodeEntry>& list, ISceneNode* node,
                                        void* renderData, video::CMaterial* material, int32_t layer,
                                        const float* sortPosition) {
    // A given sort position must point to three floats; without one the translation of the node
    // stands in.
    const core::vector3df position = sortPosition
                                         ? core::vector3df(sortPosition[0], sortPosition[1], sortPosition[2])
                                         : node->getAbsoluteTransformation().getTranslation();
    // The camera offset is added to the squared distance, not to the distance: at distance 5 an
    // offset of 3 gives 28. A positive offset makes the entry draw earlier.
    const float distance = position.getDistanceFromSQ(cameraPosition_) + node->getCameraOffset();
    list.push_back({node, renderData, material, layer, distance});
}

// Only the first pass of the effective technique decides, and blending is tested before the second
// solid flag. A missing material, technique or pass means solid. In opaque-only mode a blended
// pass goes on to the second test.
uint32_t CSceneManager::automaticPassOf(const video::CMaterial* material) const {
    const video::STechnique* technique = material ? material->getEffectiveTechnique() : nullptr;
    const video::SRenderPass* first = technique && technique->PassCount > 0 ? &technique->Passes[0] : nullptr;
    if (first && first->RenderState.is(video::detail::renderpass::BlendEnable) && !opaqueOnly_)
        return ERP_TRANSPARENT;
    if (first && first->Shader && first->Shader->isSecondSolid()) return ERP_SECOND_SOLID;
    return ERP_SOLID;
}

bool CSceneManager::registerAutomatic(ISceneNode* node, void* renderData, video::CMaterial* material,
                                      int32_t layer, const float* sortPosition) {
    switch (automaticPassOf(material)) {
    case ERP_TRANSPARENT:
        registerTransparent(transparentList_, node, renderData, material, layer, sortPosition);
        break;
    case ERP_SECOND_SOLID:
        registerSolid(secondSolidList_, node, renderData, material, layer);
        break;
    default:
        registerSolid(solidList_, node, renderData, material, layer);
    }
    return true;
}

// With clearLists false the entries stay for another drawing, and the deletion queue is left
// waiting too.
void CSceneManager::drawRenderLists(video::IVideoDriver* driver, bool clearLists) {
    drawAllLists(driver, clearLists, false);
}

void CSceneManager::drawRenderLists(video::IVideoDriver* driver) {
    drawAllLists(driver, true, true);
}

void CSceneManager::prepareLights(video::IVideoDriver* driver) {
    if (driver) {
        driver->deleteAllDynamicLights();
        driver->getGlobalMaterialParameters().setParameter(driver->getSceneAmbientLightParameter(), 0,
                                                           ambientLight_);
    }
    // Sorting has to precede the cut below, which keeps the front of the list: with 10 lights and
    // a limit of 8 the last two in order are dropped. Without a driver the limit is 0 and the list
    // is emptied.
    if (lightList_.size() >= 2) core::heapsort(lightList_.data(), static_cast<int>(lightList_.size()));
    const size_t lightLimit = driver ? driver->getDynamicLightCount() : 0;
    if (lightList_.size() > lightLimit) lightList_.resize(lightLimit);
}

void CSceneManager::drawAllLists(video::IVideoDriver* driver, bool clearLists, bool throughDelegate) {
    drawEnginePasses(driver, clearLists, throughDelegate, true);
    // Only after the lists are emptied, because kept entries still point to their nodes.
    if (clearLists) processDeletionQueue();
}

// Discards the registered entries without drawing them, the view pass included, and only then
// works through the deletion queue.
void CSceneManager::dropRenderLists() {
    for (std::vector<SUnsortedNodeEntry>* list : {&viewPassList_, &cameraList_, &skyList_})
        list->clear();
    lightList_.clear();
    shadowVolumeList_.clear();
    afterShadowList_.clear();
    solidList_.clear();
    secondSolidList_.clear();
    transparentList_.clear();
    processDeletionQueue();
}

// The order matters: lights are prepared and drawn before the solid parts, shadows darken what the
// solid lists and the sky have drawn, and transparent parts come last to blend over the rest. The
// view pass list is left alone; drawViews draws and clears it.
void CSceneManager::drawEnginePasses(video::IVideoDriver* driver, bool clearLists, bool throughDelegate,
                                     bool withShadowVolumes) {
    drawList(cameraList_, ERP_CAMERA, clearLists, throughDelegate);
    prepareLights(driver);
    drawList(lightList_, ERP_LIGHT, clearLists, throughDelegate);
    drawSortedList(solidList_, ERP_SOLID, clearLists, throughDelegate);
    // The second solid list draws its nodes themselves in either form.
    drawSortedList(secondSolidList_, ERP_SECOND_SOLID, clearLists, false);
    drawList(skyList_, ERP_SKY, clearLists, throughDelegate);
    if (!withShadowVolumes)
        shadowVolumeList_.clear(); // entries nobody draws must not pile up
    else if (!shadowVolumeList_.empty())
        drawShadowVolumes(driver, clearLists, throughDelegate);
    drawSortedList(afterShadowList_, ERP_AFTER_SHADOW, clearLists, throughDelegate);
    drawSortedList(transparentList_, ERP_TRANSPARENT, clearLists, throughDelegate);
}

void CSceneManager::drawShadowVolumes(video::IVideoDriver* driver, bool clearLists, bool throughDelegate) {
    // The volumes only mark the stencil buffer.
    if (driver) driver->setColorMask(0);
    // This runs without a driver as well, so the list is still handled as clearLists asks.
    drawSortedList(shadowVolumeList_, ERP_SHADOW_VOLUME, clearLists, throughDelegate);
    if (!driver) return;
    // Colour writes are enabled again for all four channels before the fill; with the mask still
    // at 0 neither the quad nor later passes would show.
    driver->setColorMask(0xF);
    // Without a stencil-shadow material there is nothing to fill the marked area with.
    const boost::intrusive_ptr<video::CMaterial>& fill = video::getStencilShadowMaterial();
    if (!fill) return;
    fill->setTechnique(255);
    driver->setMaterial(fill, nullptr);
    // The shadow colours are left top, right top, left bottom, right bottom.
    driver->drawFullScreenQuad(shadowColors_[2], shadowColors_[0], shadowColors_[3], shadowColors_[1]);
}

// Draws the same view pass list once for each pass of each view, through that view's camera. The
// early return comes before the clear colour or the active camera is changed; after the loop both
// are put back.
void CSceneManager::drawViews() {
    video::IVideoDriver* driver = currentDriver_;
    // Without views (or a driver) nobody draws the view pass: its entries must not pile up.
    if (views_.empty() || !driver) viewPassList_.clear();
    if (viewPassList_.empty()) return;
    // A counted reference, so the main camera stays alive while the views' cameras take its place.
    const boost::intrusive_ptr<CCameraSceneNode> mainCamera = activeCamera_;
    const video::SColor clearColor = driver->getRenderState().ClearColor;
    for (size_t v = 0; v < views_.size(); ++v) {
        IRenderView& view = *views_[v];
        driver->setClearColor(view.getClearColor());
        setActiveCamera(view.getCamera());
        view.begin(driver);
        const int32_t passes = view.getPassCount();
        for (int32_t pass = 0; pass < passes; ++pass) {
            view.selectPass(pass);
            // A view may leave no active camera; its pass is then still cleared and drawn, without
            // the camera setup.
            if (CCameraSceneNode* camera = activeCamera_.get()) {
                camera->updateAbsoluteTransformation();
                camera->updateView();
                // Mirrored horizontally: the first row negated.
                core::matrix4 mirrored = camera->getProjectionMatrix();
                // These four elements produce the projected x, so a point that would land at x =
                // 0.3 lands at -0.3.
                for (int element : {0, 4, 8, 12})
                    mirrored[element] = -mirrored[element];
                camera->setProjectionMatrix(mirrored, false);
                camera->getRenderDelegate()->render(0);
            }
            view.beginPass(driver);
            driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
            // The list may be emptied only by the final drawing, as the earlier ones share it.
            // With two views of two passes each, that is v = 1 and pass = 1.
            const bool last = v + 1 == views_.size() && pass + 1 == passes;
            drawList(viewPassList_, ERP_VIEW, last, false);
            view.endPass(driver);
        }
    }
    viewPassList_.clear(); // also when the last view had no pass
    driver->setClearColor(clearColor);
    setActiveCamera(mainCamera);
}

} // namespace scene
} // namespace lumora
