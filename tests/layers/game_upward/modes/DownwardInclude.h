// An include of a lower folder: the folder-order check lets it pass.
#include "game/monsters/MonsterInstance.h"
