// An include of a higher folder: the folder-order check must refuse it.
#include "lumora/scene/SceneManager.h"
