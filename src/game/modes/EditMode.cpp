#include "game/modes/EditMode.h"

#include "game/modes/EditModeController.h"

void EditMode::Exit() {
    editor_.EndEdit();
}
