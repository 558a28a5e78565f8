// An include of a higher folder: the folder-order check must refuse it.
#include "game/modes/MoveMonsterController.h"
