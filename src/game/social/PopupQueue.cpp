#include "game/social/PopupQueue.h"

PopupQueue& PopupQueue::GetInstance() {
    static PopupQueue instance;
    return instance;
}
