#pragma once

#include "TWXPlayer/src/Online/TWXPlayerWebComponent.h"

#include <array>
#include <string>
#include <vector>

// Messages and invitations to play, and the replies about messages, over plain HTTP.
class TWXPlayerMessage : public TWXPlayerWebComponent {
public:
    enum Function {
        FUNCTION_COUNTERS = 74,
        FUNCTION_MESSAGES = 75,
        FUNCTION_RAW = 76,
        FUNCTION_SEND_MESSAGE = 77,
        FUNCTION_NUMBER = 91,
        FUNCTION_SHORT_MESSAGES = 92,
        FUNCTION_SHORT_RAW = 93
    };
    static constexpr int kInvitation = 8;
    static constexpr int kRefusedType = 1;
    static constexpr int kNoLevel = -1;
    static constexpr int kCounterGroups = 6;

    struct Message {
        int first = 0, second = 0;
        std::array<std::string, 4> texts;
        bool flag = false;
    };

    TWXPlayerMessage();

    // An invitation (type 8) sends "l" and "o" empty.
    bool SendOnlineMessage(const char* recipient, int type, const char* l, const char* o, int level,
                           bool byNumber);

    const std::array<std::array<int, 3>, kCounterGroups>& GetCounters() const { return counters_; }
    const std::vector<Message>& GetMessages() const { return messages_; }
    const std::string& GetRawText() const { return raw_; }
    int GetNumber() const { return number_; }

protected:
    int OnReplySuccess(int functionId) override;

private:
    void ReadMessages(const std::vector<std::string>& fields, bool full);

    std::array<std::array<int, 3>, kCounterGroups> counters_{};
    std::vector<Message> messages_;
    std::string raw_;
    int number_ = 0;
};
