#pragma once

#include "lumora/video/VertexAttributes.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>

namespace lumora {
namespace video {

class CVertexStreams;

// For each of the vertex attributes, the index of the stream record of one stream set that feeds it, or
// kNoStream. Immutable once made; shared by counting.
class CVertexAttributeMap {
public:
    static constexpr uint8_t kNoStream = 0xFF;

    // Every attribute of the set to its record; a null set feeds nothing.
    static boost::intrusive_ptr<CVertexAttributeMap> create(const CVertexStreams* streams);
    // Slot pairs[2i] fed by the record of attribute pairs[2i + 1]. Sorted pairs (in the records' order)
    // may resume each search where the previous hit ended.
    static boost::intrusive_ptr<CVertexAttributeMap>
    create(const CVertexStreams* streams, const uint8_t* pairs, uint32_t pairCount, bool sorted);
    // A copy of a ready table of EVA_COUNT bytes.
    static boost::intrusive_ptr<CVertexAttributeMap> create(const uint8_t* table);

    uint8_t operator[](uint32_t attribute) const {
        return attribute < EVA_COUNT ? slots_[attribute] : kNoStream;
    }
    const uint8_t* getSlots() const { return slots_; }

    void grab() const { referenceCount_.fetch_add(1); }
    void drop() const;

private:
    CVertexAttributeMap();
    static CVertexAttributeMap* allocate();

    mutable std::atomic<int32_t> referenceCount_{0};
    uint8_t slots_[EVA_COUNT];
};

inline void intrusive_ptr_add_ref(const CVertexAttributeMap* map) {
    map->grab();
}

inline void intrusive_ptr_release(const CVertexAttributeMap* map) {
    map->drop();
}

// One vertex-attribute map per render pass of a renderer, every technique's passes in renderer order.
class CMaterialVertexAttributeMap {
public:
    // Every pass slot empty; null when memory runs out.
    static boost::intrusive_ptr<CMaterialVertexAttributeMap>
    allocate(const boost::intrusive_ptr<CMaterialRenderer>& renderer);
    // Every pass gets its own map of the stream set; null when memory runs out.
    static boost::intrusive_ptr<CMaterialVertexAttributeMap>
    create(const boost::intrusive_ptr<CMaterialRenderer>& renderer, const CVertexStreams* streams);
    static boost::intrusive_ptr<CMaterialVertexAttributeMap>
    create(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
           const boost::intrusive_ptr<CVertexStreams>& streams) {
        return create(renderer, streams.get());
    }

    CMaterialRenderer* getRenderer() const { return renderer_.get(); }
    uint32_t getPassCount() const { return passCount_; }
    // Null for a pass the renderer lacks or an empty slot.
    const CVertexAttributeMap* get(uint8_t technique, uint8_t pass) const;
    // The slot takes the new map before it lets the old one go; false for a pass the renderer lacks.
    bool set(uint8_t technique, uint8_t pass, const CVertexAttributeMap* map);

    void grab() const { referenceCount_.fetch_add(1); }
    void drop() const;
    int32_t getReferenceCount() const { return referenceCount_.load(); }

private:
    CMaterialVertexAttributeMap() = default;
    ~CMaterialVertexAttributeMap();
    int32_t slotOf(uint8_t technique, uint8_t pass) const;
    const CVertexAttributeMap** slots() const;

    mutable std::atomic<int32_t> referenceCount_{0};
    boost::intrusive_ptr<CMaterialRenderer> renderer_;
    uint32_t passCount_ = 0;
};

inline void intrusive_ptr_add_ref(const CMaterialVertexAttributeMap* map) {
    map->grab();
}

inline void intrusive_ptr_release(const CMaterialVertexAttributeMap* map) {
    map->drop();
}

} // namespace video
} // namespace lumora
