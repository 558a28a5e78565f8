#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <cstdint>

class GameObject3D;

// A piece of Flash interface that belongs to an object of the world and follows it on the screen. The
// base does nothing on its hooks; the widgets that show something override them.
class WorldWidget : public lumora::IReferenceCounted {
public:
    ~WorldWidget() override = default;

    virtual void SetScale(int32_t percent) {}
    virtual void SetHidden(bool hidden) {}
    virtual void OnAttach() {}
    virtual void OnDetach() {}
    virtual void OnUpdate(float seconds) {}
    virtual void Show() {}
    virtual void Hide() {}

    void Attach(GameObject3D* object) {
        object_ = object;
        OnAttach();
    }
    void Detach() {
        OnDetach();
        object_ = nullptr;
    }
    // The entry owners call every frame.
    void Update(float seconds) { OnUpdate(seconds); }
    void SetVisible(bool visible) {
        if (visible)
            Show();
        else
            Hide();
    }
    GameObject3D* GetObject() const { return object_; }

private:
    GameObject3D* object_ = nullptr;
};
