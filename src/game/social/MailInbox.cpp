#include "game/social/MailInbox.h"

MailInbox& MailInbox::GetInstance() {
    static MailInbox instance;
    return instance;
}
