#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "twf/thread/ReadWriteLock.h"

#include <boost/intrusive_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumora {
namespace video {

class ITexture;
class CTextureManager;

// The image-data budget of a policy: which textures hold counted data, and how much.
struct STextureMemoryBudget {
    STextureMemoryBudget(uint32_t budgetBytes, CTextureManager* owner) : budget(budgetBytes), owner(owner) {}

    struct SEntry {
        ITexture* texture; // no reference held
        uint32_t bytes;    // as counted when it became resident
    };
    std::vector<SEntry> resident; // in the order they became resident
    // Taken out of the count by a worker thread; their data goes on the frame thread.
    std::vector<ITexture*> evicted; // no references held
    uint32_t budget;
    uint32_t used = 0;
    CTextureManager* owner;
    twf::ReadWriteLock lock;
};

// How textures are loaded, and the budget their full data is kept within: a load that needs room
// releases the data of other textures, smallest first, but never of one used in the last three frames.
// Shared by the texture manager, its selector and every texture it governs. The answers of this class
// are the defaults; a game derives its own policy.
class CTexturePolicy : public virtual IReferenceCounted {
public:
    static constexpr uint32_t kDefaultBudget = 64u << 20;
    static constexpr uint32_t kRecentFrames = 3;

    // Takes the budget record over.
    explicit CTexturePolicy(STextureMemoryBudget* budget);
    CTexturePolicy(uint32_t budgetBytes, CTextureManager* owner);
    ~CTexturePolicy() override;
    CTexturePolicy(const CTexturePolicy&) = delete;
    CTexturePolicy& operator=(const CTexturePolicy&) = delete;

    // Finest mip levels left out when the data is loaded.
    virtual int32_t getSkippedLevelCount(ITexture* texture) { return 0; }
    // Only a reduced copy is loaded, never the full data.
    virtual bool loadReducedOnly(ITexture* texture) { return false; }
    // After a reduced copy is in place, a background task loads the full data at once.
    virtual bool streamFullData(ITexture* texture) { return false; }
    // Loading may use a background task when the framework has worker threads.
    virtual bool allowsBackgroundLoading(ITexture* texture) { return true; }
    // Mip levels the reduced copy keeps.
    virtual int32_t getReducedLevelCount(ITexture* texture) { return kDefaultReducedLevels; }
    virtual bool reservedQuery(ITexture* texture) { return false; }
    // A texture drawn in this one's place while its data loads in the background.
    virtual boost::intrusive_ptr<ITexture> getPlaceholder(ITexture* texture) { return nullptr; }
    // Counts the texture's data; false when it is counted already or does not fit.
    virtual bool addTexture(ITexture* texture);
    // Stops counting the texture, unloading a reloadable one; false when it was not counted.
    virtual bool removeTexture(ITexture* texture);
    // The texture was used in the current frame.
    virtual void touchTexture(ITexture* texture);
    // Releases counted textures until the bytes fit the budget; false when that would take a texture
    // used in the last three frames, or there is nothing left to release. Off the frame thread the
    // victims stop counting at once but their data is released by a graphics task, since the frame
    // thread may be drawing with them.
    virtual bool makeRoom(uint32_t bytes);
    // Releases the data of the victims a worker chose; runs on the frame thread.
    void unloadEvicted();

    // Stops counting a texture that is being destroyed, without touching it otherwise.
    virtual void forgetTexture(ITexture* texture);
    uint32_t getUsedBytes();
    uint32_t getBudgetBytes() const { return budget_->budget; }
    size_t getResidentCount();

private:
    static constexpr int32_t kDefaultReducedLevels = 2;

    uint32_t getCurrentFrame() const;
    // Takes the entry out and subtracts its size; the lock is held by the caller.
    void eraseResident(size_t index);
    void unload(ITexture* texture);
    // The texture's position in the resident list, -1 when absent.
    ptrdiff_t findResident(ITexture* texture) const;

    STextureMemoryBudget* budget_;
};

// Chooses the policy of each texture the manager loads. The manager owns its selector.
class ITexturePolicySelector {
public:
    virtual ~ITexturePolicySelector() = default;
    virtual boost::intrusive_ptr<CTexturePolicy> choosePolicy(ITexture* texture) = 0;
};

// Answers one policy for every texture.
class CSingleTexturePolicySelector : public ITexturePolicySelector {
public:
    explicit CSingleTexturePolicySelector(boost::intrusive_ptr<CTexturePolicy> policy)
        : policy_(std::move(policy)) {}
    boost::intrusive_ptr<CTexturePolicy> choosePolicy(ITexture*) override { return policy_; }
    CTexturePolicy* getPolicy() const { return policy_.get(); }

private:
    boost::intrusive_ptr<CTexturePolicy> policy_;
};

} // namespace video
} // namespace lumora
