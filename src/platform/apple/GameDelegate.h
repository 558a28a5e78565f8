#pragma once

#include "twf/shell/AppDelegate.h"

// The game's application delegate: the shell, plus the game's own launch work.
class GameDelegate : public twf::AppDelegate {
public:
    using twf::AppDelegate::AppDelegate;
};
