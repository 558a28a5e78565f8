#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SaveArchive;

// The player's inbox of messages and gifts from friends.
class MailInbox {
public:
    // Null once the exit destroyed it.
    static MailInbox* GetInstance();

    void Update(int32_t elapsedMs) { sinceRefreshMs_ += elapsedMs; }
    // Records when the message is due, now or after a random delay, in the timestamp store.
    static void ScheduleMessage(const std::string& messageId);
    size_t GetMessageCount() const { return messages_.size(); }
    // The messages in the current stream: their count, then each one.
    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);

private:
    std::vector<std::string> messages_;
    int64_t sinceRefreshMs_ = 0;
};
