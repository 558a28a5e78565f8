#include "core/services/GameServices.h"

#include "twf/app/App.h"

GameServices* GameServices::Get() {
    return dynamic_cast<GameServices*>(twf::App::getInstance());
}
