#pragma once

#include "core/app/Application.h"

#include <cstdint>
#include <string>

// Where the game's application object meets the platform: fixes the display's orientations, opens and
// closes the cross-promotion browser between frames and shows alerts.
class IOSApplication : public Application {
public:
    bool init(twf::CreationSettings& settings) override;
    void update() override;

    // Shows a platform alert with one button; answers its tag (1 for the first alert of the process).
    virtual int32_t ShowAlert(const std::string& message, const std::string& button);
};
