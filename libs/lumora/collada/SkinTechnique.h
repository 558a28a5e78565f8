#pragma once

#include "lumora/collada/SkinData.h"
#include "lumora/math/Matrix4.h"
#include "lumora/video/ProcessBufferRing.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialVertexAttributeMap.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <map>
#include <vector>

namespace lumora {
namespace scene {
class CMeshBuffer;
class ISceneNode;
} // namespace scene
namespace video {
class IVideoDriver;
struct STechnique;
} // namespace video

namespace collada {

// The bone state a skinned mesh shares with its techniques.
struct SSkinningState {
    enum EFlags : uint32_t {
        ESF_PALETTE = 0x1,        // the palette must be recomputed
        ESF_BOX = 0x8,            // the bounding box must be recomputed
        ESF_BIND_BONES = 0x10000, // the bones must be looked up again
        ESF_FRAME = 0xFFFF,       // what a new frame of the bones makes stale
        ESF_ALL = 0xFFFFFFFF,
    };
    uint32_t flags = ESF_ALL;
    std::vector<core::matrix4> palette;
    // The bones' absolute transformations; null for a bone without node.
    std::vector<const core::matrix4*> boneMatrices;
};

namespace detail {
class ISkinTechnique;
} // namespace detail

// A buffer's influences vertex after vertex, for the processor technique: vertex v has entries
// starts[v] to starts[v + 1], each a bone and its weight in the order the bones list them. `of` is the
// influences they were made from.
struct SVertexInfluences {
    struct SEntry {
        uint32_t bone;
        float weight;
    };
    const SSkinData::SBufferInfluences* of = nullptr;
    std::vector<uint32_t> starts;
    std::vector<SEntry> entries;
};

// One buffer of a skinned mesh: the buffer the technique writes or draws, its material, the technique
// chosen for the material's current technique and the buffer's influences.
struct SSkinBuffer {
    static constexpr uint8_t kNone = 255;

    boost::intrusive_ptr<scene::CMeshBuffer> skinnedBuffer;
    boost::intrusive_ptr<scene::CMeshBuffer> sourceBuffer;
    boost::intrusive_ptr<video::CMaterial> material;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap> attributeMap;
    detail::ISkinTechnique* technique = nullptr;
    uint8_t materialTechnique = kNone;
    uint8_t preparedTechnique = kNone;
    // The buffer's influences; null when the buffer is not skinned.
    const SSkinData::SBufferInfluences* skin = nullptr;
    uint32_t bufferIndex = 0;
    // The tick count of the last deformation; -1 before the first.
    int64_t frameStamp = -1;
    video::CProcessBufferRing* ring = nullptr; // storage of the deformed vertices, owned
    SVertexInfluences byVertex;                // made by the processor technique on first use

    SSkinBuffer() = default;
    SSkinBuffer(const SSkinBuffer&) = delete;
    SSkinBuffer& operator=(const SSkinBuffer&) = delete;
    SSkinBuffer(SSkinBuffer&& other) noexcept;
    ~SSkinBuffer();
};

namespace detail {

// Deforms the vertices of skinned mesh buffers by the bones of a skeleton: the skin record, the state
// the mesh shares with its techniques, and the node under which the bones are found.
class ISkinTechnique {
public:
    static constexpr uint32_t kRenderDraw = 16;

    ISkinTechnique(const SSkinData* skin, SSkinningState* state) : skin_(skin), state_(state) {}
    virtual ~ISkinTechnique() = default;
    ISkinTechnique(const ISkinTechnique&) = delete;
    ISkinTechnique& operator=(const ISkinTechnique&) = delete;

    // Whether the processor computes the deformed vertices.
    virtual bool needsProcessor() const = 0;
    // Binds the bones when asked to, then builds the palette when it is stale.
    void updatePalette();
    // Gives the buffer what the technique draws from; whether the processor now produces its
    // vertices. A buffer whose influences do not fit it is refused (logged) and stays unskinned.
    virtual bool prepareBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver) = 0;
    // Deforms (or uploads the palette for) one buffer.
    virtual void skinBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver) = 0;
    // Whether the technique can serve a material technique for the bone count.
    virtual bool acceptsTechnique(const video::STechnique& technique, uint32_t boneCount) { return true; }
    virtual void setSkeletonRoot(scene::ISceneNode* node) { skeletonRoot_ = node; }
    // Makes the buffer ready to be drawn this pass; kRenderDraw.
    virtual uint32_t renderBuffer(uint32_t pass, SSkinBuffer& buffer, video::IVideoDriver* driver) = 0;

    const SSkinData* getSkin() const { return skin_; }
    SSkinningState* getState() const { return state_; }
    scene::ISceneNode* getSkeletonRoot() const { return skeletonRoot_; }

protected:
    // The skinned buffer shares the source's indices and streams, plus the skin indices and weights of
    // the shared influence buffer and empty records for the extra attributes; false (logged) for a
    // buffer whose influences do not fit it.
    bool setUpSkinnedBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver, uint32_t extraAttributes);

private:
    void bindBones();

    const SSkinData* skin_;
    SSkinningState* state_;
    scene::ISceneNode* skeletonRoot_ = nullptr;
};

// Deforms on the processor: positions, normals, tangents and binormals into the buffer's own streams,
// and for fixed-function materials that ask for it a per-vertex light vector as colour.
class CSoftwareSkinTechnique : public ISkinTechnique {
public:
    enum EColorGen : uint8_t { ECG_NONE = 0, ECG_DIRECTIONAL = 1, ECG_POSITIONAL = 2 };

    using ISkinTechnique::ISkinTechnique;
    bool needsProcessor() const override { return true; }
    bool prepareBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver) override;
    // Once a frame: later requests of the same tick count do nothing.
    void skinBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver) override;
    uint32_t renderBuffer(uint32_t pass, SSkinBuffer& buffer, video::IVideoDriver* driver) override;

    uint8_t getColorGenMode() const { return colorGenMode_; }

private:
    struct SSoftwareColorGenData {
        uint16_t lightParameter;
    };
    static uint64_t colorGenKey(const SSkinBuffer& buffer);
    void chooseColorGeneration(const SSkinBuffer& buffer, video::IVideoDriver* driver);
    const video::CLight* findLight(const SSkinBuffer& buffer) const;

    uint8_t colorGenMode_ = ECG_NONE;
    std::map<uint64_t, SSoftwareColorGenData> colorGenData_;
};

// Leaves the deformation to the vertex shader: the buffer draws with the skin indices and weights, and
// the palette goes into the material's "Bone Matrices".
class CHardwareMatrixSkinTechnique : public ISkinTechnique {
public:
    using ISkinTechnique::ISkinTechnique;
    bool needsProcessor() const override { return false; }
    bool prepareBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver) override;
    // Uploads the palette and the weight mask.
    void skinBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver) override;
    // The technique's passes read the skin attributes and its shader holds a "Bone Matrices" array of
    // at least the bone count.
    bool acceptsTechnique(const video::STechnique& technique, uint32_t boneCount) override;
    uint32_t renderBuffer(uint32_t pass, SSkinBuffer& buffer, video::IVideoDriver* driver) override;

private:
    struct SHardwareData {
        uint16_t boneMatrices;
        uint16_t weightMask;
    };
    std::map<uint16_t, SHardwareData> hardwareData_;
};

} // namespace detail
} // namespace collada
} // namespace lumora
