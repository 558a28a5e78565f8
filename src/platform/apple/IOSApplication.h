#pragma once

#include "core/app/Application.h"

// Where the game's application object meets the platform; fixes the display's orientations.
class IOSApplication : public Application {
public:
    bool init(twf::CreationSettings& settings) override;
    void update() override;
};
