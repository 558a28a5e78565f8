#include "game/social/MailInbox.h"

#include "core/memory/ExitSafeInstance.h"

#include "core/constants/ConstantsTable.h"
#include "core/settings/TimestampStore.h"
#include "engine/save/SaveArchive.h"

#include <cstdlib>

MailInbox* MailInbox::GetInstance() {
    return ExitSafeInstance<MailInbox>();
}

void MailInbox::Save(SaveArchive& archive) const {
    archive.WriteSize(uint32_t(messages_.size()));
    for (const std::string& message : messages_)
        archive.WriteString(message);
}

void MailInbox::Load(SaveArchive& archive) {
    messages_.clear();
    uint32_t count = 0;
    archive.ReadSize(count);
    for (uint32_t i = 0; i < count && !archive.HasReadError(); ++i) {
        std::string message;
        archive.ReadString(message);
        if (!archive.HasReadError()) messages_.push_back(message); // a message cut off is no message
    }
}

void MailInbox::ScheduleMessage(const std::string& messageId) {
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    const int32_t maxDelay = constants.Get(ConstantId::InboxMessageDelaySeconds).GetInt();
    const int32_t delay = maxDelay > 0 ? std::rand() % maxDelay : 0;
    TimestampStore::GetInstance().SetTime(messageId +
                                              constants.Get(ConstantId::InboxMessageKeySuffix).GetString(),
                                          TimestampStore::Now() + delay);
}
