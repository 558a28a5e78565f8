#pragma once

#include "game/modes/CameraInputMode.h"

#include <boost/intrusive_ptr.hpp>

class MonsterInstance;

// The close-up of one monster (mode 2).
class ZoomMode : public CameraInputMode {
public:
    explicit ZoomMode(std::shared_ptr<CameraManager> cameras);
    ~ZoomMode() override;
    int32_t GetId() const override { return 2; }

    void SetMonster(boost::intrusive_ptr<MonsterInstance> monster);
    const boost::intrusive_ptr<MonsterInstance>& GetMonster() const { return monster_; }

private:
    boost::intrusive_ptr<MonsterInstance> monster_;
};
