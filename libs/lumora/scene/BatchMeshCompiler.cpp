/*
 * Merges captured draws into the groups of a batch mesh. compile sorts the draws, cutGroups splits
 * the sorted list into ranges, and compileGroup turns a range into a material, a merged mesh
 * buffer and segment records, which compile finally hands to the mesh's build. The global segment
 * index runs through the groups by reference, so the groups must be compiled in order. While a
 * group is written, the driver's world transform carries the placement of the current draw and is
 * put back afterwards. Draws whose material has enough slots go through placeInSlots, which shares
 * one renderable per node for the length of a compile.
 */
#include "lumora/scene/BatchMeshCompiler.h"

#include "lumora/core/Printer.h"
#include "lumora/core/UniqueName.h"
#include "lumora/scene/BatchSceneNode.h"
#include "lumora/scene/DrawInfoOrder.h"
#include "lumora/scene/DrawInfoSort.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/AppendMeshBuffer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/TriangleList.h"
#include "lumora/video/material/DriverBinding.h"
#include "lumora/video/material/MaterialRendererManager.h"
#include "lumora/video/material/Shader.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace scene {
namespace {

constexpr int kWarningLevel = 2;
// One bit per vertex attribute: the shift sets the bit just past the last attribute, and
// subtracting one sets all the bits below it.
constexpr uint32_t kAllAttributes = (1u << video::EVA_COUNT) - 1;
// Groups are written as plain triangle lists whatever primitive type the draws had, so triangle
// counts turn into index counts by this factor.
constexpr uint32_t kCompiledIndicesPerTriangle = 3;
constexpr size_t kRandomNameLength = 10;
// Room per vertex when the binding cannot tell its layout beforehand.
constexpr uint32_t kLargestBatchVertex = 128;

// Records are compiled in material order, not in the order their objects were made: each record's
// sources are asked for a few records ahead.
constexpr size_t kPrefetchAhead = 4;

// A prefetch is a hint to the processor and does not fault on a null address, so draws without an
// index buffer or node need no test here.
void prefetchSources(const SDrawInfo& draw) {
    __builtin_prefetch(draw.indexBuffer.get());
    __builtin_prefetch(draw.vertexStreams.get());
    __builtin_prefetch(draw.node);
}

// The length of the half-open vertex range. An empty or reversed range gives 0 instead of wrapping
// round to a huge unsigned number: 20 to 60 gives 40, 60 to 20 gives 0.
uint32_t vertexRange(const SDrawInfo& draw) {
    return draw.endVertex > draw.firstVertex ? draw.endVertex - draw.firstVertex : 0;
}

uint32_t triangleCount(const SDrawInfo& draw) {
    return video::getTriangleCount(draw.primitiveType, draw.indexCount);
}

// The group's vertices get a host copy of their own, which the next bind sends to the GPU object: the
// batch mesh measures its segments' boxes from it, and a driver may not read its buffers back.
void keepHostCopy(video::IBuffer* vertices) {
    // Existing client data is left alone, since replacing it would drop what the buffer already
    // holds.
    if (!vertices || vertices->getClientData()) return;
    const uint32_t bytes = vertices->getSize();
    // The empty parentheses zero the new bytes, so parts that no draw writes hold zeros rather
    // than stray memory.
    vertices->resetClientData(bytes, new uint8_t[bytes](), true, false);
}

// Null both for a draw without material and for a technique without binding; callers test the one
// result for both cases.
boost::intrusive_ptr<video::CDriverBinding> bindingOf(const SDrawInfo& draw) {
    return draw.material ? draw.material->getDriverBinding(draw.technique) : nullptr;
}

// A draw joins the group of the one before it when that one's first-pass binding takes it, each in
// the technique it was captured with; draws without binding by the material test.
bool joinsGroupOf(const SDrawInfo& previous, const SDrawInfo& next) {
    // The test is between neighbours, not against the group's first draw, and it is directional:
    // the earlier draw's binding decides whether the later one may follow.
    const boost::intrusive_ptr<video::CDriverBinding> binding = bindingOf(previous);
    if (!binding || !next.material) return areBatchCompatible(previous.material.get(), next.material.get());
    return binding->acceptsIntoGroup(*previous.material, previous.technique, *next.material, next.technique);
}

// Fewer than two slots place nothing: the vertices go into world space.
constexpr uint32_t kLeastSlots = 2;

// Bytes per merged vertex, used to size the group's vertex buffer before anything is written. The
// first stream's stride stands for the whole vertex, which fits an interleaved layout where the
// attributes share one stride. The result is at least 1, so the buffer size never becomes zero
// through it.
uint32_t batchVertexSize(video::CDriverBinding& binding) {
    const auto streams = binding.createBatchStreams().first;
    if (!streams || streams->getStreamCount() == 0) return kLargestBatchVertex;
    return std::max<uint32_t>(1, streams->begin()[0].stride);
}

// A material of its own for the group, on a renderer of its own made from the batch variant's
// technique: groups never share the render state a later group's variant brings.
boost::intrusive_ptr<video::CMaterial> groupMaterial(const video::CMaterial& variant,
                                                     video::IVideoDriver& driver) {
    video::CMaterialRendererManager& renderers = driver.getMaterialRendererManager();
    const video::CMaterialRenderer* source = variant.getRenderer();
    // The renderer is looked up by name in a shared manager, so a name already taken would clash
    // with an earlier group's renderer.
    const std::string rendererName = renderers.createUniqueName(source->getName());
    video::CMaterialRenderer* renderer = renderers.getRenderer(
        renderers.createTechniqueRenderer(*source, variant.getTechnique(), rendererName.c_str()));
    if (!renderer) return nullptr;
    // Defaults go in first; the variant's parameters are copied over the material made from this
    // renderer further down.
    renderer->initDefaultParameterValues();
    std::string name = variant.getName();
    if (!name.empty()) name += "_";
    // A variant named "stone" yields "stone_" followed by ten random characters; an unnamed one
    // gets the random part alone.
    boost::intrusive_ptr<video::CMaterial> made =
        video::CMaterial::allocate(renderer, (name + core::randomString(kRandomNameLength)).c_str(), 0);
    if (made) video::CMaterial::copyTechniqueParameters(*made, variant);
    return made;
}

// With usages {A, B}, buffer 0 gets A, buffer 1 gets B and buffer 3 also gets B. An empty list
// means dynamic, and testing it first keeps size() - 1 from wrapping.
video::E_BUFFER_USAGE usageOf(const SBatchCompilerSettings& settings, uint32_t buffer) {
    if (settings.vertexUsages.empty()) return video::EBU_DYNAMIC;
    return settings.vertexUsages[std::min<size_t>(buffer, settings.vertexUsages.size() - 1)];
}

// A buffer count of 0 counts as 1, and a number past the end is pulled back to the last buffer:
// with two buffers, a setting of 5 gives 1. Sizing and filling both go through here, so they agree
// on where an attribute lives.
uint32_t bufferOf(const SBatchCompilerSettings& settings, uint32_t attribute) {
    const uint32_t count = std::max<uint32_t>(1, settings.vertexBufferCount);
    return std::min<uint32_t>(settings.attributeBuffers[attribute], count - 1);
}

// Whether every attribute goes to one buffer: the binding's interleaved vertices are kept as written.
bool interleavedInOne(const SBatchCompilerSettings& settings) {
    // The test uses the clamped number, so a buffer count of 1 passes whatever attributeBuffers
    // says.
    for (uint32_t a = 0; a < video::EVA_COUNT; ++a)
        if (bufferOf(settings, a) != 0) return false;
    return true;
}

// Rounds 13 up to 16 for a multiple of 4 and leaves 16 as it is. A multiple of 0 or 1 returns the
// value unchanged, which also avoids dividing by zero.
uint32_t roundUp(uint32_t value, uint32_t multiple) {
    return multiple > 1 ? (value + multiple - 1) / multiple * multiple : value;
}

// The group's vertices in the buffers the settings give each attribute: in attribute order within a
// buffer, each offset a multiple of its component size and each stride one of the buffer's largest
// component, each buffer of its usage and owning its storage. Null when a buffer cannot be made or
// filled.
boost::intrusive_ptr<video::CVertexStreams> layOutByBuffer(const video::CVertexStreams& interleaved,
                                                           const SBatchCompilerSettings& settings,
                                                           video::IVideoDriver& driver) {
    const uint32_t mask = interleaved.getActiveMask();
    boost::intrusive_ptr<video::CVertexStreams> laidOut = video::CVertexStreams::create(mask);
    if (!laidOut) return nullptr;
    const uint32_t buffers = std::max<uint32_t>(1, settings.vertexBufferCount);
    std::vector<uint32_t> sizes(buffers, 0), alignments(buffers, 1);
    std::vector<uint32_t> offsets(video::EVA_COUNT, 0);
    // First pass: sizes[b] is the running end of buffer b's vertex. Three 4-byte components take
    // offset 0 and end at 12; three 1-byte components then take offset 12 and end at 15. The
    // largest component is 4, so the stride later becomes 16.
    for (const video::SVertexStream& source : interleaved) {
        if (!source.buffer) continue;
        const uint32_t b = bufferOf(settings, source.attribute);
        const uint32_t component = video::getVertexValueTypeSize(source.valueType);
        offsets[source.attribute] = roundUp(sizes[b], component);
        sizes[b] = offsets[source.attribute] + component * source.componentCount;
        alignments[b] = std::max(alignments[b], component);
    }
    const uint32_t vertices = interleaved.getVertexCount();
    std::vector<boost::intrusive_ptr<video::IBuffer>> made(buffers);
    for (uint32_t b = 0; b < buffers; ++b) {
        sizes[b] = roundUp(sizes[b], alignments[b]);
        // A buffer that received no attribute is not created; its entry in made stays null, and no
        // stream with a source buffer refers to it.
        if (sizes[b] == 0) continue;
        const uint32_t bytes = std::max<uint32_t>(1, sizes[b] * vertices);
        made[b] = driver.createBuffer(video::EBT_VERTEX, usageOf(settings, b), bytes, nullptr, false);
        if (!made[b]) return nullptr;
        made[b]->resetClientData(bytes, new uint8_t[bytes](), true, false);
    }
    // Second pass, after the sizes have become final strides: a stream that pointed at its buffer
    // earlier would have taken an unpadded stride.
    for (const video::SVertexStream& source : interleaved) {
        video::SVertexStream* target = laidOut->getStream(source.attribute);
        if (!source.buffer || !target) continue;
        const uint32_t b = bufferOf(settings, source.attribute);
        target->buffer = made[b];
        target->offset = offsets[source.attribute];
        target->valueType = source.valueType;
        target->componentCount = source.componentCount;
        target->stride = static_cast<uint16_t>(sizes[b]);
    }
    laidOut->updateSingleBufferFlag(false);
    laidOut->setVertexCount(vertices);
    // The copy reports the attributes it managed to write. Anything short of the full mask
    // discards the new layout, and the caller then keeps the interleaved buffer.
    if (laidOut->copyVertexData(interleaved, 0, vertices, 0, mask) != mask) return nullptr;
    return laidOut;
}

} // namespace

std::vector<std::pair<size_t, size_t>> CBatchMeshCompiler::cutGroups(const std::vector<SDrawInfo>& sorted,
                                                                     uint32_t indexSize) {
    std::vector<std::pair<size_t, size_t>> groups;
    // The number of vertices an index can address: 65536 for 2-byte indices. It is held in 64 bits
    // because 4-byte indices give 2^32, which a 32-bit value cannot hold.
    const uint64_t limit = uint64_t(1) << (8 * indexSize);
    uint64_t running = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        // running counts the group's vertices before the previous draw, so the sum covers the
        // whole group with the new draw in it. With 2-byte indices and draws of 30000, 30000 and
        // 10000 vertices, the second joins at 60000; the third would make 70000 and opens a new
        // group. The cheap size test comes first and spares the binding call when it fails.
        const bool joins = i > 0 && running + vertexRange(sorted[i - 1]) + vertexRange(sorted[i]) <= limit &&
                           joinsGroupOf(sorted[i - 1], sorted[i]);
        if (joins) {
            running += vertexRange(sorted[i - 1]);
            groups.back().second = i + 1;
        } else {
            running = 0;
            groups.emplace_back(i, i + 1);
        }
    }
    return groups;
}

void CBatchMeshCompiler::compile(CSceneManager* manager, std::vector<SDrawInfo>& draws) {
    if (!manager || !settings_.mesh) return;
    // cutGroups compares neighbours alone, so compatible draws must already stand side by side.
    // This reorders the caller's vector.
    sortDrawInfos(draws);
    std::vector<SCompiledBatchGroup> groups;
    uint32_t segmentIndex = 0;
    for (const auto& range : cutGroups(draws, video::getIndexTypeSize(settings_.indexType))) {
        SCompiledBatchGroup group;
        // A failed group does not stop the others: its partly filled result is dropped at the end
        // of the iteration, and the loop goes on with the next range.
        if (compileGroup(*manager, draws, range, segmentIndex, group)) {
            groups.push_back(std::move(group));
            continue;
        }
        // Their nodes are hidden behind the batch: say which draws it will not show.
        const video::CMaterial* material = draws[range.first].material.get();
        os::Printer::logf(kWarningLevel, "Batch compiler: %u draws of material \"%s\" cannot be batched",
                          static_cast<unsigned>(range.second - range.first),
                          material ? material->getName() : "(none)");
    }
    // The map is keyed by raw node pointers and serves a single compile; kept longer, it could
    // match a later node that reuses an address.
    renderables_.clear();
    video::IVideoDriver* driver = settings_.driver ? settings_.driver : manager->getVideoDriver();
    // segmentIndex now stands one past the last index handed out, which makes it the size of the
    // mesh's segment table.
    settings_.mesh->build(std::move(groups), segmentIndex, driver, settings_.indexUsage);
}

CBatchSegmentRenderable* CBatchMeshCompiler::placeInSlots(const SDrawInfo& draw, uint32_t segmentIndex,
                                                          uint32_t& renderData) {
    if (!settings_.node || !draw.material || draw.material->getInstanceCapacity(draw.technique) < kLeastSlots)
        return nullptr;
    // A reference into the map, so the assignment below stores the new renderable for the node's
    // later draws. A node drawn in three parts gets one renderable with three records.
    CBatchSegmentRenderable*& renderable = renderables_[draw.node];
    if (!renderable) renderable = settings_.node->addRenderable(draw.node);
    CBatchSegmentRenderable::SRecord record;
    record.segment = segmentIndex;
    record.renderData = uint32_t(reinterpret_cast<uintptr_t>(draw.nodeData));
    record.material = draw.material;
    record.attributeMap = draw.attributeMap;
    record.technique = draw.technique;
    record.flag = draw.flag;
    // Replaces the value the caller had set from the draw's node data. On the null return above,
    // that value stays as it was.
    renderData = renderable->addRecord(std::move(record));
    return renderable;
}

bool CBatchMeshCompiler::compileGroup(CSceneManager& manager, const std::vector<SDrawInfo>& draws,
                                      std::pair<size_t, size_t> range, uint32_t& segmentIndex,
                                      SCompiledBatchGroup& out) {
    // The first draw stands for the range: its binding and technique choose the batch variant and
    // the vertex layout for all the draws in it.
    const SDrawInfo& model = draws[range.first];
    const boost::intrusive_ptr<video::CDriverBinding> binding = bindingOf(model);
    video::IVideoDriver* driver = settings_.driver ? settings_.driver : manager.getVideoDriver();
    if (!binding || !driver) return false;
    const boost::intrusive_ptr<video::CMaterial> variant =
        binding->getBatchMaterial(*model.material, model.technique);
    if (!variant) return false;
    out.material = groupMaterial(*variant, *driver);
    if (!out.material) return false;
    out.slotCount = out.material->getInstanceCapacity(out.material->getTechnique());
    // The callback sees the group's own material, so its changes do not reach the materials of the
    // captured draws.
    if (settings_.materialCallback) settings_.materialCallback->onMaterial(*out.material);

    uint32_t vertices = 0;
    uint32_t triangles = 0;
    for (size_t i = range.first; i < range.second; ++i) {
        vertices += vertexRange(draws[i]);
        triangles += triangleCount(draws[i]);
    }
    const uint32_t indexSize = video::getIndexTypeSize(settings_.indexType);
    // Room for the sum over the range, counting three indices per triangle: 10 triangles with
    // 2-byte indices need 60 bytes. The lower bound of 1 keeps a range without geometry from
    // asking for an empty buffer.
    boost::intrusive_ptr<CAppendMeshBuffer> buffer =
        new CAppendMeshBuffer(std::max<uint32_t>(1, vertices) * batchVertexSize(*binding),
                              std::max<uint32_t>(1, triangles * kCompiledIndicesPerTriangle * indexSize),
                              *driver, usageOf(settings_, 0), kAllAttributes, settings_.indexType);
    keepHostCopy(buffer->getVertexBuffer());
    binding->initBatchStreams(*buffer);
    const boost::intrusive_ptr<video::CMaterialVertexAttributeMap> batchMaps =
        binding->getBatchAttributeMap(nullptr);
    const video::CVertexAttributeMap* destinationMap = batchMaps ? batchMaps->get(0, 0) : nullptr;
    if (!destinationMap || !buffer->mapBuffers()) return false;
    out.attributeMap = batchMaps;

    // Saved here because the loop overwrites it for each draw. No return lies between this line
    // and the restore after the loop.
    const core::matrix4 savedWorld = driver->getTransform(video::ETS_WORLD);
    uint32_t vertexBase = 0;
    uint32_t triangleBase = 0;
    for (size_t i = range.first; i < range.second; ++i) {
        // The bound is the end of this group's range, which also keeps the look-ahead inside the
        // draws vector.
        if (i + kPrefetchAhead < range.second) prefetchSources(draws[i + kPrefetchAhead]);
        const SDrawInfo& draw = draws[i];
        SBatchSegmentRecord record;
        record.node = draw.node;
        record.renderData = draw.nodeData;
        record.segmentIndex = segmentIndex;
        record.vertexStreams = draw.vertexStreams.get();
        record.indexBuffer = draw.indexBuffer.get();
        record.meshBuffer = draw.meshBuffer.get();
        record.material = draw.material.get();
        const video::CPrimitiveStream primitives = draw.getPrimitives();
        record.indexCount = primitives.indexCount;
        record.manager = &manager;
        // Runs before the vertices are converted. The flags are read back below, so a callback
        // that clears the visible bit hides the segment while its geometry is still written.
        if (settings_.segmentCallback) settings_.segmentCallback->onSegment(record);

        SCompiledBatchSegment compiled;
        SBatchSegment& segment = compiled.segment;
        segment.renderData = uint32_t(reinterpret_cast<uintptr_t>(draw.nodeData));
        // The captured box is passed on just for updatable sources. A static segment keeps an
        // empty box here, and the mesh works it out later from the group's vertices.
        if (draw.meshBuffer && draw.meshBuffer->isUpdatable()) {
            segment.sourceMeshBuffer = draw.meshBuffer.get();
            compiled.box = draw.boundingBox;
        }
        segment.renderable = placeInSlots(draw, segmentIndex, segment.renderData);
        // The binding transforms vertices by the driver's world matrix. A segment placed in a slot
        // gets the default matrix and stays in object space, because its node's transform is
        // applied at draw time; applying it here too would move the segment twice.
        driver->setTransform(video::ETS_WORLD, segment.renderable ? core::matrix4() : draw.modelMatrix);
        video::SBatchDraw batchDraw;
        batchDraw.Streams = draw.vertexStreams.get();
        batchDraw.Primitives = &primitives;
        batchDraw.Values = draw.material.get();
        batchDraw.Technique = draw.technique;
        batchDraw.SourceMap = draw.attributeTable.get();
        batchDraw.Destination = buffer->getVertexStreams().get();
        batchDraw.IndexDestination = &buffer->getPrimitiveStream();
        batchDraw.DestinationMap = destinationMap;
        // Both bases count from the start of the group: the first vertex and the first triangle
        // this draw may write.
        batchDraw.DestinationFirst = vertexBase;
        batchDraw.DestinationTriangle = triangleBase;
        const uint32_t written = binding->processBatchVertices(batchDraw, *driver);

        // Ends are one past the last element. With triangleBase 10 and 4 triangles written, the
        // segment owns indices 30 up to 42; with vertexBase 100 and a range of 40, it owns
        // vertices 100 up to 140.
        segment.firstIndex = triangleBase * kCompiledIndicesPerTriangle;
        segment.endIndex = (triangleBase + written) * kCompiledIndicesPerTriangle;
        segment.firstVertex = vertexBase;
        segment.endVertex = vertexBase + vertexRange(draw);
        segment.flags = record.flags;
        segment.renderingLayer = int16_t(draw.node ? draw.node->getRenderingLayer() : 0);
        compiled.index = segmentIndex;
        out.segments.push_back(compiled);
        ++segmentIndex;
        // Vertices advance by the draw's full range but triangles by the count really written, so
        // the index list has no gaps even when the binding writes fewer than were reserved.
        vertexBase += vertexRange(draw);
        triangleBase += written;
    }
    driver->setTransform(video::ETS_WORLD, savedWorld);

    // The merged indices are copied from client memory, wherever the group's own indices live.
    const uint32_t indexBytes = triangleBase * kCompiledIndicesPerTriangle * indexSize;
    boost::intrusive_ptr<video::IBuffer> indices = driver->createBuffer(
        video::EBT_INDEX, settings_.indexUsage, std::max<uint32_t>(1, indexBytes), nullptr, false);
    if (!indices) return false;
    auto* bytes = new uint8_t[std::max<uint32_t>(1, indexBytes)];
    // Must come before unmapBuffers, since the source pointer is valid only while the buffer is
    // mapped. Just the bytes in use are copied, not the whole reserved size.
    std::memcpy(bytes, buffer->getMappedIndices(), indexBytes);
    indices->resetClientData(std::max<uint32_t>(1, indexBytes), bytes, true, false);
    buffer->setUsedBytes(vertexBase * buffer->getVertexSize(), indexBytes);
    buffer->unmapBuffers();
    video::CPrimitiveStream& groupPrimitives = buffer->getPrimitiveStream();
    // From here the group draws from the new index buffer, starting at its beginning, so the
    // segments' index numbers apply to it without an offset.
    groupPrimitives.indexBuffer = indices;
    groupPrimitives.indexOffset = 0;
    groupPrimitives.indexCount = triangleBase * kCompiledIndicesPerTriangle;
    groupPrimitives.firstVertex = 0;
    groupPrimitives.endVertex = vertexBase;
    groupPrimitives.primitiveType = video::EPT_TRIANGLES;
    // layOutByBuffer reads this count to size its buffers and to copy, so it has to be set before
    // the call below.
    buffer->getVertexStreams()->setVertexCount(vertexBase);
    out.meshBuffer = buffer;
    // When the new layout cannot be made, the group keeps the interleaved buffer set just above.
    // The local pointer keeps that buffer, and with it groupPrimitives, alive while the
    // replacement is built from it.
    if (!interleavedInOne(settings_))
        if (const boost::intrusive_ptr<video::CVertexStreams> laidOut =
                layOutByBuffer(*buffer->getVertexStreams(), settings_, *driver))
            out.meshBuffer = new CMeshBuffer(laidOut, groupPrimitives);
    return true;
}

} // namespace scene
} // namespace lumora
