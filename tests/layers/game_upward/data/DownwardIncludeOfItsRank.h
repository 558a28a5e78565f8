// An include of another folder of the same rank: the folder-order check lets it pass.
#include "game/behaviors/Behaviour.h"
