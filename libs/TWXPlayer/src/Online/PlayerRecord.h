#pragma once

#include <string>

// One request record: "key|value|" fields, beginning with "f|<function>|". A text value that holds
// the separator cannot be sent, since it would become two fields; a secret value is left out of the
// record's log form.
class PlayerRecord {
public:
    static constexpr size_t kRecordLimit = 4095;

    explicit PlayerRecord(int functionId);

    PlayerRecord& Number(const char* key, int value);
    PlayerRecord& Text(const char* key, const std::string& value);
    PlayerRecord& Secret(const char* key, const std::string& value);
    // The text without the field's closing separator.
    PlayerRecord& OpenText(const char* key, const std::string& value);

    int FunctionId() const { return functionId_; }
    const std::string& Wire() const { return wire_; }
    const std::string& Logged() const { return logged_; }
    bool HasSecret() const { return secret_; }
    // False when a value held the separator or the record outgrew its buffer.
    bool IsValid() const { return valid_ && wire_.size() <= kRecordLimit; }

private:
    void Add(const char* key, const std::string& value, const std::string& logged, bool closed);

    int functionId_;
    std::string wire_;
    std::string logged_;
    bool secret_ = false;
    bool valid_ = true;
};
