/*
 * Shares one texture among many small blocks, handed out in whole cells. A block is a region at
 * its top left cell in `cells_`, listed as free or, under its key, as used. Space comes from
 * allocate, or from allocateByEviction at the cost of the used block with the lowest stamp; both
 * cut the block to size with split. Writers lock the texture before they touch its pixels and
 * unlock it afterwards.
 */
#include "plume/text/TextureCache.h"

#include "plume/base/Image.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace plume {

TextureCache::TextureCache(int width, int height, int bytesPerPixel)
    : width_(width), height_(height), bytesPerPixel_(bytesPerPixel) {
    // Comes first, because the number of cells follows from the rounded size.
    roundUp(width_, height_);
    cells_.resize(size_t(width_ / kCell) * (height_ / kCell));
    if (bytesPerPixel_ == 1) {
        texture_ = createAlphaBitmapInfo(width_, height_, nullptr);
        if (texture_) texture_->setWritable();
    } else {
        std::unique_ptr<ImageRGBA> image(new ImageRGBA(width_, height_));
        std::memset(image->data(), 0, size_t(image->pitch()) * height_);
        texture_ = createRGBABitmapInfo(image.get());
        if (texture_) texture_->setWritable();
    }
    reset();
}

TextureCache::~TextureCache() {
    unlock();
}

// Rounds up to whole cells, with one cell as the least: a cell and one pixel become two cells, 0
// becomes one.
void TextureCache::roundUp(int& width, int& height) {
    width = std::max(kCell, (width + kCell - 1) / kCell * kCell);
    height = std::max(kCell, (height + kCell - 1) / kCell * kCell);
}

// Makes the whole texture one free block again; regions handed out before are void. Pixels are
// cleared here only under a lock, otherwise lockForWriting does it while no block is in use.
void TextureCache::reset() {
    ++generation_;
    used_.clear();
    free_.clear();
    resetStamp_ = nextStamp();
    if (locked_) std::memset(locked_, 0, size_t(width_) * height_ * bytesPerPixel_);
    region& whole = cells_[0];
    whole.width = width_ / kCell;
    whole.height = height_ / kCell;
    whole.stamp = resetStamp_;
    free_.push_back(&whole);
}

// Cuts a block to w by h cells and frees the rest. From 8 by 8 a request for 3 by 2 leaves 5 by 2
// on the right and 8 by 6 below. The request must fit the block.
void TextureCache::split(region* block, int w, int h) {
    const int columns = width_ / kCell;
    if (block->width > w) {
        region* right = block + w;
        right->width = block->width - w;
        right->height = h;
        free_.push_back(right);
    }
    if (block->height > h) {
        region* below = block + h * columns;
        below->width = block->width;
        below->height = block->height - h;
        free_.push_back(below);
    }
    block->width = w;
    block->height = h;
}

// Takes pixels that should be whole cells, since the division drops a remainder. The block is not
// entered in `used_`, and null means no free block is big enough.
TextureCache::region* TextureCache::allocate(int width, int height) {
    const int w = width / kCell, h = height / kCell;
    int chosen = -1;
    for (int i = 0; i < int(free_.size()); ++i) {
        const region* block = free_[i];
        if (block->width < w || block->height < h) continue;
        // Later blocks win if they are narrower or lower than the choice so far, which keeps big
        // blocks whole for longer.
        if (chosen < 0 || block->width < free_[chosen]->width || block->height < free_[chosen]->height)
            chosen = i;
    }
    if (chosen < 0) return nullptr;
    region* block = free_[chosen];
    free_.erase(free_.begin() + chosen);
    split(block, w, h);
    return block;
}

// Only a single used block that is big enough will do; neighbours are not joined. Null when there
// is none.
TextureCache::region* TextureCache::allocateByEviction(int width, int height) {
    const int w = width / kCell, h = height / kCell;
    auto oldest = used_.end();
    for (auto it = used_.begin(); it != used_.end(); ++it) {
        const region* block = it->second;
        if (block->width < w || block->height < h) continue;
        if (oldest == used_.end() || block->stamp < oldest->second->stamp) oldest = it;
    }
    if (oldest == used_.end()) return nullptr;
    region* block = oldest->second;
    used_.erase(oldest);
    // The evicted glyph's place now goes to another, so the generation changes as it does on a
    // reset.
    ++generation_;
    split(block, w, h);
    resetStamp_ = useCounter_;
    return block;
}

TextureCache::region* TextureCache::find(const key& k) const {
    const auto found = used_.find(k);
    return found == used_.end() ? nullptr : found->second;
}

Rect TextureCache::blockRect(const region* r) const {
    Rect out;
    out.xMin = float(column(r) * kCell);
    out.xMax = out.xMin + float(r->width * kCell);
    out.yMin = float(row(r) * kCell);
    out.yMax = out.yMin + float(r->height * kCell);
    return out;
}

// Null without a texture or when the lock fails.
uint8_t* TextureCache::lockForWriting() {
    const bool fresh = used_.empty();
    uint8_t* pixels = lockPixels();
    if (pixels && fresh) std::memset(pixels, 0, size_t(width_) * height_ * bytesPerPixel_);
    return pixels;
}

// A lock already held is reused, so repeated calls give the same pointer until unlock.
uint8_t* TextureCache::lockPixels() {
    if (!locked_ && texture_) locked_ = texture_->lock();
    return locked_;
}

void TextureCache::unlock() {
    if (!locked_) return;
    texture_->unlock();
    locked_ = nullptr;
}

} // namespace plume
