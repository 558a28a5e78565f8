#include "TWXPlayer/src/Online/TWXPlayerMessage.h"

#include "TWXPlayer/src/Online/PlayerRecord.h"
#include "TWXPlayer/src/Online/PlayerUtility.h"

namespace {

constexpr size_t kMessageText = 127;
constexpr size_t kCounterDigits = 7;
constexpr size_t kFirstMessage = 3;

} // namespace

TWXPlayerMessage::TWXPlayerMessage() : TWXPlayerWebComponent(false) {
    InitServer();
    CreateHttp();
}

bool TWXPlayerMessage::SendOnlineMessage(const char* recipient, int type, const char* l, const char* o,
                                         int level, bool byNumber) {
    const bool invitation = type == kInvitation;
    if (!recipient || (!invitation && (!l || !o || !*o || type == kRefusedType)))
        return Refuse(FUNCTION_SEND_MESSAGE, kInvalidArgument);
    PlayerRecord record = Head(FUNCTION_SEND_MESSAGE);
    record.Number("t", type).Text("l", invitation ? "" : l).Text("o", invitation ? "" : o);
    record.Text(byNumber ? "un" : "n", recipient);
    if (level != kNoLevel) record.Number("level", level);
    PlayerUtility::Log("[SendOnlineMessage] %s\n", record.Logged().c_str());
    return SendByGet(record, false, true);
}

void TWXPlayerMessage::ReadMessages(const std::vector<std::string>& fields, bool full) {
    messages_.clear();
    const int count = IntAt(fields, 1);
    for (int i = 0; i < count && kFirstMessage + size_t(i) < fields.size(); ++i) {
        const std::vector<std::string> sub = Split(fields[kFirstMessage + size_t(i)], '^');
        Message message;
        message.first = IntAt(sub, 0);
        const size_t textsFrom = full ? 2 : 1;
        if (full) message.second = IntAt(sub, 1);
        for (size_t t = 0; t < message.texts.size(); ++t)
            message.texts[t] = Cut(At(sub, textsFrom + t), kMessageText);
        if (full) message.flag = IntAt(sub, textsFrom + message.texts.size()) != 0;
        messages_.push_back(message);
    }
}

int TWXPlayerMessage::OnReplySuccess(int functionId) {
    const std::vector<std::string> fields = Split(Rest(), '|');
    switch (functionId) {
    case FUNCTION_COUNTERS:
        for (size_t group = 0; group < counters_.size(); ++group) {
            const std::vector<std::string> sub = Split(At(fields, group), '^');
            for (size_t i = 0; i < counters_[group].size(); ++i)
                counters_[group][i] = IntAt({Cut(At(sub, i + 1), kCounterDigits)}, 0);
        }
        break;
    case FUNCTION_MESSAGES:
        ReadMessages(fields, true);
        break;
    case FUNCTION_SHORT_MESSAGES:
        ReadMessages(fields, false);
        break;
    case FUNCTION_RAW:
    case FUNCTION_SHORT_RAW:
        raw_ = Rest();
        break;
    case FUNCTION_NUMBER:
        number_ = IntAt(fields, 0);
        break;
    default:
        break;
    }
    return TWXPlayerWebComponent::OnReplySuccess(functionId);
}
