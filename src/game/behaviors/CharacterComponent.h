#pragma once

#include "engine/save/SaveableObject.h"
#include "lumora/core/IReferenceCounted.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

class CharacterInstance;

// Anything a character carries in its behaviour list: an owner, kind bits, its own saved record,
// attach and detach hooks and a per-frame update. Saved by reference under its class name.
class CharacterComponent : public lumora::IReferenceCounted, public SaveableObject {
public:
    ~CharacterComponent() override = default;

    // Called once a loaded component has been attached to its character.
    virtual void OnRestored() = 0;
    virtual void OnAttach() = 0;
    // The component is about to lose its owner.
    virtual void OnDetach() = 0;
    virtual void Update(float seconds) = 0;
    // The class name under which the class is registered for loading.
    virtual const char* GetName() const = 0;
    const char* GetClassName() const final { return GetName(); }

    CharacterInstance* GetOwner() const { return owner_; }
    // Nothing when unchanged; otherwise OnDetach while the old owner is still set, then OnAttach.
    void SetOwner(CharacterInstance* owner);
    // Forgets the owner without telling the component: for characters letting go of it after its
    // OnDetach, or without one as they are destroyed.
    void ClearOwner() { owner_ = nullptr; }
    bool IsOfType(uint32_t mask) const { return (typeMask_ & mask) != 0; }
    uint32_t GetTypeMask() const { return typeMask_; }

protected:
    void AddType(uint32_t mask) { typeMask_ |= mask; }

private:
    CharacterInstance* owner_ = nullptr;
    uint32_t typeMask_ = 0;
};

using CharacterComponentPtr = boost::intrusive_ptr<CharacterComponent>;
