#pragma once

#include "engine/ui/FloatingWidget.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora::scene {
class ISceneNode;
}

// The floating widget over a scene node, the lottery bell's: the monster-info clip with the bell's
// icon, kept above the node on the screen while it has a clip.
class MonsterInfoWidget : public FloatingWidget {
public:
    // The widget type the movie takes the bell with.
    static constexpr int32_t kBellWidgetType = 3;

    MonsterInfoWidget();
    ~MonsterInfoWidget() override;

    void SetNode(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node);
    // A clip of the HUD's pool with its texts, bar and icon bound, the bar and icon hidden, the bell's
    // picture and the widgets' scale.
    void Setup();

    void OnAttach() override { Show(); }
    void OnDetach() override;
    // Placed above the node, texts emptied, the icon's pulse.
    void OnUpdate(float seconds) override;

private:
    boost::intrusive_ptr<lumora::scene::ISceneNode> node_;
};
