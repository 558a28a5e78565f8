#pragma once

#include "game/behaviors/Behaviour.h"
#include "game/behaviors/NeedInstance.h"

#include <string>
#include <vector>

class CostEntry;
class ItemInstance;
class RewardEntry;

// A timed behaviour standing for one need of its monster, with the need's template: its sounds, its
// costs and rewards, and the need-status events that tell the goals and scripts where it stands.
class NeedBehaviour : public Behaviour {
public:
    // Sound keys of the need instance.
    static constexpr int32_t kStartSoundKey = 10;
    static constexpr int32_t kCompleteSoundKey = 11;
    static constexpr int32_t kSkipSoundKey = 12;

    // The need of the id in the game's need manager.
    explicit NeedBehaviour(const std::string& needId);
    ~NeedBehaviour() override;

    // The timed fields, then the item and shop item ids.
    void Save(SaveArchive& archive) const override;
    void Load(SaveArchive& archive) override;
    // The shop item's rewards again; a need saved running runs on, without charging its costs again.
    void OnRestored() override;
    void OnAttach() override;
    void Start() override;
    void Finish(int32_t result) override;
    bool PlaySkipSound() override;
    virtual void FocusShopItem() {}
    // The HUD's care bar for the running need shows what the shop focus shows.
    void PrepareCareBar() { FocusShopItem(); }

    // The template's requirements as start costs and its accelerate list as accelerate costs.
    void BuildPayments();
    static PaymentPtr CreatePayment(const CostEntry& cost);
    void BuildTemplateRewards();
    // Currency and experience rewards of the entries above 0; experience takes a second, bonus reward
    // for the decorations and a habitat of the monster's element.
    void BuildRewards(const std::vector<RewardEntry>& entries);

    // The need template's icon in the widget, its progress bar hidden: the need waits for the player.
    void ShowNeedIcon();

    // An item of the item id with its model at the render layer, under the monster's node when one is
    // given; none without the item's template or a scene to load it in.
    boost::intrusive_ptr<ItemInstance> SpawnItemProp(int32_t layer, MonsterInstance* attachTo);
    // Out of the item manager and out of the scene; nothing without a prop.
    static void RemoveItemProp(const boost::intrusive_ptr<ItemInstance>& prop);

    bool IsStarted() const { return started_; }
    const NeedInstancePtr& GetNeed() const { return need_; }
    const std::string& GetItemId() const { return itemId_; }
    void SetItemId(const std::string& id) { itemId_ = id; }
    const std::string& GetShopItemId() const { return shopItemId_; }
    void SetShopItemId(const std::string& id) { shopItemId_ = id; }

protected:
    // The need-status event of the state for the owner and the need.
    void SendStatus(int32_t state);

private:
    void PostSound(int32_t key);
    int32_t HabitatBonus() const;

    bool started_ = false;
    NeedInstancePtr need_;
    std::string itemId_;
    std::string shopItemId_;
};
