#pragma once

#include "plume/base/Rect.h"
#include "plume/base/SmartPtr.h"
#include "plume/render/BitmapInfo.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace plume {

// A texture cut into 16 x 16-pixel cells, handed out in blocks by a guillotine allocator, with a map
// from glyph keys to blocks and use stamps for eviction.
class TextureCache {
public:
    static constexpr int kCell = 16;

    struct region {
        uint64_t stamp = 0;
        int width = 0; // cells
        int height = 0;
    };

    // The font entity, the whole character code and size, and the effect word.
    struct key {
        const void* entity = nullptr;
        uint32_t code = 0;
        uint32_t size = 0;
        uint32_t effect = 0;

        bool operator<(const key& o) const {
            return std::tie(entity, code, size, effect) < std::tie(o.entity, o.code, o.size, o.effect);
        }
    };

    TextureCache(int width, int height, int bytesPerPixel);
    virtual ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void reset();
    static void roundUp(int& width, int& height);
    region* allocate(int width, int height);
    region* allocateByEviction(int width, int height);
    void unlock();

    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerPixel() const { return bytesPerPixel_; }
    BitmapInfo* texture() const { return texture_.get(); }
    const std::vector<region*>& freeBlocks() const { return free_; }
    int cellIndex(const region* r) const { return int(r - cells_.data()); }
    int column(const region* r) const { return cellIndex(r) % (width_ / kCell); }
    int row(const region* r) const { return cellIndex(r) / (width_ / kCell); }
    region* find(const key& k) const;
    // The block's pixel rectangle in the texture.
    Rect blockRect(const region* r) const;
    size_t usedCount() const { return used_.size(); }
    // Changes whenever regions are taken back (reset or eviction): recorded glyph draws are stale then.
    uint64_t generation() const { return generation_; }

protected:
    // The pixels, locked for writing on first use; null without a texture.
    uint8_t* lockPixels();
    // The same, cleared first while no block is in use.
    uint8_t* lockForWriting();
    void addKey(const key& k, region* r) { used_[k] = r; }
    uint64_t nextStamp() { return ++useCounter_; }

private:
    void split(region* block, int width, int height);

    int width_;
    int height_;
    int bytesPerPixel_;
    uint64_t useCounter_ = 0;
    uint64_t resetStamp_ = 0;
    std::vector<region> cells_;
    std::vector<region*> free_;
    std::map<key, region*> used_;
    smart_ptr<BitmapInfo> texture_;
    uint8_t* locked_ = nullptr;
    uint64_t generation_ = 0;
};

} // namespace plume
