#pragma once
// Drawing: the per-pass loop of drawImpl and the dispatch of a primitive stream to glDrawArrays or
// glDrawElements, with the line and point modes and the quad forms drawn in software. Included by
// CommonGLDriver.h.

#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <cstring>

namespace lumora {
namespace video {
namespace detail {

constexpr uint32_t kGLPrimitiveModes[] = {GL_POINTS,    GL_LINE_STRIP,     GL_LINE_LOOP,
                                          GL_LINES,     GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN,
                                          GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_STRIP};
constexpr uint32_t kGLIndexTypes[] = {GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT, GL_UNSIGNED_INT};
constexpr uint32_t kQuadIndices = 4;
constexpr uint32_t kTrianglesPerQuadIndices = 6;
constexpr uint8_t kNoStream = 0xFF;

// How the line mode walks a surface primitive type: the first-index step from one primitive to the
// next, and the vertices of one primitive. False for the other types.
inline bool getLineWindow(uint32_t primitiveType, uint32_t& step, uint32_t& vertices) {
    switch (primitiveType) {
    case EPT_TRIANGLE_STRIP:
    case EPT_TRIANGLE_FAN:
        step = 1;
        vertices = 3;
        return true;
    case EPT_TRIANGLES:
        step = vertices = 3;
        return true;
    case EPT_QUAD_STRIP:
        step = 2;
        vertices = 4;
        return true;
    case EPT_QUADS:
        step = vertices = 4;
        return true;
    default:
        return false;
    }
}

inline bool isLineType(uint32_t primitiveType) {
    return primitiveType == EPT_LINE_STRIP || primitiveType == EPT_LINE_LOOP || primitiveType == EPT_LINES;
}

// An index or attribute address moved by a byte offset. With a buffer bound the address is an offset
// into it (null plus offset), so plain integer arithmetic keeps both kinds right.
inline const void* offsetAddress(const void* address, uintptr_t bytes) {
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(address) + bytes);
}

constexpr uint64_t kLastShortIndexVertex = 0xFFFF;

// The six indices of each quad: v, v+1, v+3, v+3, v+1, v+2 for quads; v, v+1, v+2, v+2, v+1, v+3 for
// strips, so that both triangles of a strip quad share its inner diagonal.
template <class Index> void writeQuadIndices(Index* indices, uint32_t first, uint32_t quads, bool strip) {
    const uint32_t advance = strip ? 2 : kQuadIndices;
    for (uint32_t k = 0; k < quads; ++k) {
        const auto v = static_cast<Index>(first + advance * k);
        const Index order[kTrianglesPerQuadIndices] = {v,
                                                       Index(v + 1),
                                                       Index(v + (strip ? 2 : 3)),
                                                       Index(v + (strip ? 2 : 3)),
                                                       Index(v + 1),
                                                       Index(v + (strip ? 3 : 2))};
        std::memcpy(indices + k * kTrianglesPerQuadIndices, order, sizeof(order));
    }
}

// Quads and quad strips without indices become triangles over a scratch index block, of 16-bit
// indices while every vertex number fits them and of 32-bit ones past that. A driver without 32-bit
// indices draws such a stream from its vertices: a strip is a triangle strip, a quad a fan.
template <class Driver> void drawUnindexedSoftQuads(Driver& driver, const CPrimitiveStream& stream) {
    const uint32_t quads = getPrimitiveCount(stream.primitiveType, stream.indexCount);
    if (quads == 0) return;
    const bool strip = stream.primitiveType == EPT_QUAD_STRIP;
    const uint32_t advance = strip ? 2 : kQuadIndices;
    const uint64_t lastVertex = uint64_t(stream.firstVertex) + uint64_t(advance) * (quads - 1) + 3;
    const bool wide = lastVertex > kLastShortIndexVertex;
    if (wide && !driver.hasWideIndices()) {
        if (strip) {
            driver.gl().DrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(stream.firstVertex),
                                   static_cast<GLsizei>(2 + 2 * quads));
            return;
        }
        for (uint32_t k = 0; k < quads; ++k)
            driver.gl().DrawArrays(GL_TRIANGLE_FAN, static_cast<GLint>(stream.firstVertex + advance * k),
                                   kQuadIndices);
        return;
    }
    const size_t indexSize = wide ? sizeof(uint32_t) : sizeof(uint16_t);
    core::CScopedProcessBuffer block(size_t(quads) * kTrianglesPerQuadIndices * indexSize);
    if (!block.get()) return;
    if (wide)
        writeQuadIndices(static_cast<uint32_t*>(block.get()), stream.firstVertex, quads, strip);
    else
        writeQuadIndices(static_cast<uint16_t*>(block.get()), stream.firstVertex, quads, strip);
    // The block is client memory: no element buffer may be bound while GL reads it.
    driver.bindBuffer(EBT_INDEX, 0, false);
    driver.gl().DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * kTrianglesPerQuadIndices),
                             wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, block.get());
}

template <class Driver>
void drawIndexedSoftPolygonMode(Driver& driver, const CPrimitiveStream& stream, uint32_t mode,
                                const void* base) {
    const GLenum indexType = kGLIndexTypes[stream.indexType];
    const auto count = static_cast<GLsizei>(stream.indexCount);
    if (mode == EPM_POINT || stream.primitiveType == EPT_POINTS) {
        driver.gl().DrawElements(GL_POINTS, count, indexType, base);
        return;
    }
    if (isLineType(stream.primitiveType)) {
        driver.gl().DrawElements(kGLPrimitiveModes[stream.primitiveType], count, indexType, base);
        return;
    }
    uint32_t step = 0, vertices = 0;
    if (!getLineWindow(stream.primitiveType, step, vertices)) return;
    const uint32_t primitives = getPrimitiveCount(stream.primitiveType, stream.indexCount);
    const uint32_t indexSize = getIndexTypeSize(stream.indexType);
    for (uint32_t k = 0; k < primitives; ++k)
        driver.gl().DrawElements(GL_LINE_LOOP, static_cast<GLsizei>(vertices), indexType,
                                 offsetAddress(base, uintptr_t(step) * indexSize * k));
}

template <class Driver>
void drawUnindexedSoftPolygonMode(Driver& driver, const CPrimitiveStream& stream, uint32_t mode) {
    const auto first = static_cast<GLint>(stream.firstVertex);
    const auto count = static_cast<GLsizei>(stream.indexCount);
    if (mode == EPM_POINT || stream.primitiveType == EPT_POINTS) {
        driver.gl().DrawArrays(GL_POINTS, first, count);
        return;
    }
    if (isLineType(stream.primitiveType)) {
        driver.gl().DrawArrays(kGLPrimitiveModes[stream.primitiveType], first, count);
        return;
    }
    uint32_t step = 0, vertices = 0;
    if (!getLineWindow(stream.primitiveType, step, vertices)) return;
    const uint32_t primitives = getPrimitiveCount(stream.primitiveType, stream.indexCount);
    for (uint32_t k = 0; k < primitives; ++k) {
        const uint64_t start = uint64_t(stream.firstVertex) + uint64_t(step) * k;
        if (start + vertices > stream.endVertex) continue;
        driver.gl().DrawArrays(GL_LINE_LOOP, static_cast<GLint>(start), static_cast<GLsizei>(vertices));
    }
}

// Draws the stream in the polygon mode; indexAddress is the client index data, or null for indices in
// the bound element buffer (the index offset is then an offset into it).
template <class Driver>
bool drawPrimitives(Driver& driver, const CPrimitiveStream& stream, uint32_t mode, const void* indexAddress) {
    if (stream.primitiveType > EPT_QUADS) return true;
    if (!stream.indexBuffer) {
        if (mode != EPM_FILL)
            drawUnindexedSoftPolygonMode(driver, stream, mode);
        else if (stream.primitiveType == EPT_QUAD_STRIP || stream.primitiveType == EPT_QUADS)
            drawUnindexedSoftQuads(driver, stream);
        else
            driver.gl().DrawArrays(kGLPrimitiveModes[stream.primitiveType],
                                   static_cast<GLint>(stream.firstVertex),
                                   static_cast<GLsizei>(stream.indexCount));
        return true;
    }
    if (stream.indexType > EIT_32BIT) return true;
    const void* base = offsetAddress(indexAddress, stream.indexOffset);
    if (mode != EPM_FILL) {
        drawIndexedSoftPolygonMode(driver, stream, mode, base);
        return true;
    }
    const GLenum indexType = kGLIndexTypes[stream.indexType];
    if (stream.primitiveType == EPT_QUADS) {
        const uint32_t quads = getPrimitiveCount(EPT_QUADS, stream.indexCount);
        const uint32_t quadBytes = kQuadIndices * getIndexTypeSize(stream.indexType);
        for (uint32_t k = 0; k < quads; ++k)
            driver.gl().DrawElements(GL_TRIANGLE_STRIP, kQuadIndices, indexType,
                                     offsetAddress(base, uintptr_t(quadBytes) * k));
        return true;
    }
    driver.gl().DrawElements(kGLPrimitiveModes[stream.primitiveType], static_cast<GLsizei>(stream.indexCount),
                             indexType, base);
    return true;
}

} // namespace detail

template <class Final, class Set>
void CCommonGLDriver<Final, Set>::countDraw(const CPrimitiveStream& primitives) {
    uint32_t(&counters)[kFrameCounterCount] = frameCounters();
    ++counters[sceneMode_ == ESM_2D ? EFC_2D_DRAW_CALLS : EFC_3D_DRAW_CALLS];
    counters[EFC_PRIMITIVES] += getPrimitiveCount(primitives.primitiveType, primitives.indexCount);
}

template <class Final, class Set>
const void* CCommonGLDriver<Final, Set>::bindIndexBuffer(const CPrimitiveStream& primitives) {
    IBuffer* indices = primitives.indexBuffer.get();
    if (!indices) return nullptr;
    const bool ours = indices->getDriver() == this && !hasNoGpuSide(indices->getUsage());
    if (ours) {
        auto* buffer = static_cast<CBuffer*>(indices);
        if (!buffer->hasGpuObject())
            indices->bind(EBBF_DRAW, 0);
        else if (buffer->getStateBits() & (EBS_CONTENT_DIRTY | EBS_STORAGE_STALE))
            buffer->upload();
    }
    if (ours && indices->hasGpuObject()) {
        static_cast<CBuffer*>(indices)->bindOnFrameThread();
        return nullptr;
    }
    bindBuffer(EBT_INDEX, 0, false);
    return indices->getClientData();
}

template <class Final, class Set>
bool CCommonGLDriver<Final, Set>::drawImpl(const CVertexStreams* streams, const CPrimitiveStream& primitives,
                                           IDriverData*) {
    const CDrawingScope drawing(*this);
    final().beginDraw(primitives);
    if (sceneMode_ != ESM_2D) sceneMode_ = ESM_3D;
    countDraw(primitives);
    if (isRenderStateDirty()) applyDriverState();
    if (isPassStateChanged()) applyPassState();
    const void* indexAddress = bindIndexBuffer(primitives);

    const CMaterial* material = getCurrentMaterial().get();
    const STechnique* technique = material ? material->getEffectiveTechnique() : nullptr;
    if (!technique) return true;
    // The attribute of each stream record: its index in the set.
    uint8_t attributeMap[EVA_COUNT];
    std::memset(attributeMap, detail::kNoStream, sizeof(attributeMap));
    if (streams) {
        uint8_t index = 0;
        for (const SVertexStream& record : *streams) {
            if (record.attribute < EVA_COUNT) attributeMap[record.attribute] = index;
            ++index;
        }
    }
    for (uint8_t pass = 0; pass < technique->PassCount; ++pass) {
        if (pass > 0) {
            getRequestedPassState() = technique->Passes[pass].RenderState;
            setPassStateChanged(true);
        }
        final().setupPass(pass, streams, attributeMap);
        final().setupVertexAttributes(technique->Passes[pass], streams, attributeMap);
        detail::drawPrimitives(*this, primitives, appliedPassState_.get(detail::renderpass::PolygonMode),
                               indexAddress);
        final().endPass();
    }
    return true;
}

template <class Final, class Set>
bool CCommonGLDriver<Final, Set>::redrawImpl(const CPrimitiveStream& primitives, IDriverData*) {
    const CDrawingScope drawing(*this);
    countDraw(primitives);
    detail::drawPrimitives(*this, primitives, appliedPassState_.get(detail::renderpass::PolygonMode),
                           bindIndexBuffer(primitives));
    return true;
}

} // namespace video
} // namespace lumora
