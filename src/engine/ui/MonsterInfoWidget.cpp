/*
 * Keeps a movie clip above a scene node: Setup acquires and dresses the clip, SetNode supplies the
 * node, and OnUpdate places one over the other.
 */
#include "engine/ui/MonsterInfoWidget.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/SwfAnimContainer.h"
#include "lumora/scene/ISceneNode.h"

namespace {

const Constant& constant(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id);
}

} // namespace

MonsterInfoWidget::MonsterInfoWidget() = default;

MonsterInfoWidget::~MonsterInfoWidget() = default;

void MonsterInfoWidget::SetNode(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node) {
    // The intrusive pointer shares ownership, so the node stays alive while the widget holds it.
    node_ = node;
}

void MonsterInfoWidget::Setup() {
    AcquireInfoAnim();
    SwfAnim* anim = GetAnim();
    if (!anim) return;
    anim->SetIconImage(constant(ConstantId::MonsterWidgetIcon).GetString().c_str());
    anim->SetScale(constant(ConstantId::WidgetScale).GetInt());
    anim->SetType(kBellWidgetType);
}

void MonsterInfoWidget::OnDetach() {
    Hide();
    FloatingWidget::OnDetach();
}

void MonsterInfoWidget::OnUpdate(float seconds) {
    SwfAnim* anim = GetAnim();
    // Nothing is placed until both exist, so Setup and SetNode may come in either order.
    if (!anim || !node_) return;
    PlaceAbove(*node_, constant(ConstantId::MonsterWidgetHeight).GetFloat());
    anim->SetText("");
    anim->SetSecondText("");
    UpdatePulse(seconds);
}
