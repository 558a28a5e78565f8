/*
 * Builds tables that tell, for each vertex attribute slot, which stream record feeds it, and
 * groups one such table per render pass of a renderer. A group is a header with an array of
 * counted table pointers right behind it, in a single engine allocation. Lookups turn a technique
 * and pass into an index into that array by summing the pass counts of the renderer's techniques,
 * so those counts must stay as they were when the group was allocated. Both kinds of object start
 * with a count of zero and are destroyed by the drop that releases the last reference.
 */
#include "lumora/video/material/MaterialVertexAttributeMap.h"

#include "lumora/core/EngineAllocation.h"
#include "lumora/video/VertexStreams.h"

#include <cstring>
#include <new>

namespace lumora {
namespace video {
namespace {

constexpr int32_t kAllocationHint = 0;

uint32_t countPasses(const CMaterialRenderer& renderer) {
    uint32_t count = 0;
    for (uint8_t t = 0; t < renderer.getTechniqueCount(); ++t)
        count += renderer.getTechnique(t)->PassCount;
    return count;
}

} // namespace

CVertexAttributeMap::CVertexAttributeMap() {
    // memset works here because the slots are single bytes; a slot that no factory fills keeps
    // reading as kNoStream.
    std::memset(slots_, kNoStream, sizeof(slots_));
}

CVertexAttributeMap* CVertexAttributeMap::allocate() {
    void* block = EngineAlloc(sizeof(CVertexAttributeMap), kAllocationHint);
    return block ? new (block) CVertexAttributeMap() : nullptr;
}

void CVertexAttributeMap::drop() const {
    // fetch_sub returns the count before the subtraction, so 1 marks the last holder. The object
    // was placed in an engine block, hence the explicit destructor call and EngineFree instead of
    // delete.
    if (referenceCount_.fetch_sub(1) != 1) return;
    this->~CVertexAttributeMap();
    EngineFree(const_cast<CVertexAttributeMap*>(this));
}

boost::intrusive_ptr<CVertexAttributeMap> CVertexAttributeMap::create(const CVertexStreams* streams) {
    CVertexAttributeMap* map = allocate();
    if (!map || !streams) return map;
    uint8_t index = 0;
    for (const SVertexStream& stream : *streams) {
        // When two records carry the same attribute, the later one wins. Records with an attribute
        // out of range are skipped but still counted in the index.
        if (stream.attribute < EVA_COUNT) map->slots_[stream.attribute] = index;
        ++index;
    }
    return map;
}

boost::intrusive_ptr<CVertexAttributeMap> CVertexAttributeMap::create(const CVertexStreams* streams,
                                                                      const uint8_t* pairs,
                                                                      uint32_t pairCount, bool sorted) {
    CVertexAttributeMap* map = allocate();
    if (!map || !streams) return map;
    const SVertexStream* const first = streams->begin();
    const SVertexStream* start = first;
    for (uint32_t i = 0; i < pairCount; ++i) {
        const uint8_t slot = pairs[2 * i];
        const uint8_t attribute = pairs[2 * i + 1];
        const SVertexStream* found = start;
        while (found != streams->end() && found->attribute != attribute)
            ++found;
        if (found == streams->end() || slot >= EVA_COUNT) continue;
        // The index counts from the first record even when the search resumed later. With records
        // of attributes 0, 3, 5 and the pair (1, 3), slot 1 gets 1.
        map->slots_[slot] = static_cast<uint8_t>(found - first);
        // Resumes at the hit itself, not after it, so consecutive pairs can share a record. A pair
        // without a hit leaves the start where it was.
        if (sorted) start = found;
    }
    return map;
}

boost::intrusive_ptr<CVertexAttributeMap> CVertexAttributeMap::create(const uint8_t* table) {
    CVertexAttributeMap* map = allocate();
    if (map && table) std::memcpy(map->slots_, table, sizeof(map->slots_));
    return map;
}

const CVertexAttributeMap** CMaterialVertexAttributeMap::slots() const {
    return reinterpret_cast<const CVertexAttributeMap**>(const_cast<CMaterialVertexAttributeMap*>(this) + 1);
}

boost::intrusive_ptr<CMaterialVertexAttributeMap>
CMaterialVertexAttributeMap::allocate(const boost::intrusive_ptr<CMaterialRenderer>& renderer) {
    if (!renderer) return nullptr;
    const uint32_t passes = countPasses(*renderer);
    static_assert(sizeof(CMaterialVertexAttributeMap) % alignof(CVertexAttributeMap*) == 0,
                  "the pass slots follow the header");
    void* block = EngineAlloc(sizeof(CMaterialVertexAttributeMap) + passes * sizeof(CVertexAttributeMap*),
                              kAllocationHint);
    if (!block) return nullptr;
    auto* map = new (block) CMaterialVertexAttributeMap();
    map->renderer_ = renderer;
    map->passCount_ = passes;
    // The block is raw memory, and the destructor and set() both test the slots for null.
    for (uint32_t i = 0; i < passes; ++i)
        map->slots()[i] = nullptr;
    return map;
}

boost::intrusive_ptr<CMaterialVertexAttributeMap>
CMaterialVertexAttributeMap::create(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                    const CVertexStreams* streams) {
    boost::intrusive_ptr<CMaterialVertexAttributeMap> map = allocate(renderer);
    if (!map) return nullptr;
    for (uint32_t i = 0; i < map->passCount_; ++i) {
        const boost::intrusive_ptr<CVertexAttributeMap> pass = CVertexAttributeMap::create(streams);
        // Returning here releases the group, whose destructor drops the passes filled so far.
        if (!pass) return nullptr;
        // This reference belongs to the raw slot; the local pointer gives up its own at the end of
        // the iteration.
        pass->grab();
        map->slots()[i] = pass.get();
    }
    return map;
}

CMaterialVertexAttributeMap::~CMaterialVertexAttributeMap() {
    for (uint32_t i = 0; i < passCount_; ++i)
        if (slots()[i]) slots()[i]->drop();
}

void CMaterialVertexAttributeMap::drop() const {
    if (referenceCount_.fetch_sub(1) != 1) return;
    this->~CMaterialVertexAttributeMap();
    EngineFree(const_cast<CMaterialVertexAttributeMap*>(this));
}

// With pass counts 2, 3 and 4, technique 2 pass 1 gives 2 + 3 + 1 = 6.
int32_t CMaterialVertexAttributeMap::slotOf(uint8_t technique, uint8_t pass) const {
    const STechnique* wanted = renderer_->getTechnique(technique);
    if (!wanted || pass >= wanted->PassCount) return -1;
    int32_t slot = 0;
    for (uint8_t t = 0; t < technique; ++t)
        slot += renderer_->getTechnique(t)->PassCount;
    return slot + pass;
}

const CVertexAttributeMap* CMaterialVertexAttributeMap::get(uint8_t technique, uint8_t pass) const {
    const int32_t slot = slotOf(technique, pass);
    return slot < 0 ? nullptr : slots()[slot];
}

bool CMaterialVertexAttributeMap::set(uint8_t technique, uint8_t pass, const CVertexAttributeMap* map) {
    const int32_t slot = slotOf(technique, pass);
    if (slot < 0) return false;
    // Grabbing first keeps the map alive when the slot already holds this same map as its last
    // reference.
    if (map) map->grab();
    if (slots()[slot]) slots()[slot]->drop();
    slots()[slot] = map;
    return true;
}

} // namespace video
} // namespace lumora
