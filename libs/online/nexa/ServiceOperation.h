#pragma once

#include "online/nexa/AsyncCallback.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace nexa {

class BaseJSONServiceResponse;
class Nexa;
class RequestBuilder;
struct AsyncRequest;

// A front end's values by key; a caller's location as its address.
Json::Value OperationValues(std::initializer_list<std::pair<const char*, Json::Value>> values);
Json::Value LocationValue(const void* location);

// The service an operation's request goes to.
enum class Service { ASSETS, LEADERBOARDS, MESSAGING, SOCIAL, FRIEND_IMPORT };

// What an operation makes of its answer: nothing; records appended to the results (a wrapped list
// first puts a lone object in brackets); one record holding the whole answer; a malloc'ed copy of
// the bytes; a text.
enum class Answer { NONE, LIST, WRAPPED_LIST, WHOLE, BYTES, TEXT };

using OperationFields = std::map<std::string, std::string>;
using OperationResults = std::vector<BaseJSONServiceResponse>;

// The values of one call as the front end stored them (texts, integers, flags, the caller's
// locations as addresses), with the target credential and what the request needs of the client.
class OperationCall {
public:
    OperationCall(Nexa& nexa, const Json::Value& values, OperationFields* fields)
        : nexa(nexa), values(values), fields(fields) {}

    std::string Text(const char* key) const;
    int32_t Integer(const char* key) const;
    uint32_t Unsigned(const char* key) const;
    bool Flag(const char* key) const;
    template <typename T> T* Location(const char* key) const {
        return reinterpret_cast<T*>(uintptr_t(values[key].asUInt64()));
    }

    Nexa& nexa;
    const Json::Value& values;
    OperationFields* fields;
    // "<type text>:<user name>" of "targetAccountType" and "targetUsername", for operations that
    // name another account.
    std::string credential;
};

// One platform operation: its code and thread, the service and scope it is authorised for (none for
// the public reads, which send no token), how it is sent and what it makes of the answer.
struct OperationSpec {
    const char* name;
    int32_t code;
    const char* threadName;
    Service service;
    const char* scope;
    bool get;
    Answer answer;
    int32_t recordType;
    // Builds a credential from "targetAccountType" and "targetUsername" (the device account has none).
    bool target;
    void (*build)(const OperationCall& call, RequestBuilder& request);
    // Which of the operations sharing a code a record runs; null: any.
    bool (*selects)(const Json::Value& values) = nullptr;
    // A scope that depends on the values; null: `scope`.
    const char* (*scopeOf)(const Json::Value& values) = nullptr;
    // Where the outputs go: the results list's location key (null: the record's list), the byte
    // output's or text output's location key and the length's.
    const char* resultsKey = nullptr;
    const char* outputKey = nullptr;
    const char* lengthKey = nullptr;
};

struct OperationTable {
    const OperationSpec* specs;
    size_t count;
};

// What a list or whole-answer operation makes of a 200 answer: records appended to the results
// (a wrapped list first through WrapListAnswer), or -22 with the results left as they were.
int32_t ReadRecords(Answer answer, std::string& text, OperationResults& results, int32_t recordType);

// The operations of each front end.
OperationTable AssetOperations();
OperationTable LeaderboardOperations();
OperationTable MessagingOperations();
OperationTable SocialOperations();

// The operation with the code, chosen by the values where codes are shared; null for none.
const OperationSpec* FindOperation(int32_t code, const Json::Value& values);
// The operation of the table with the name (a front end's own operations).
const OperationSpec& OperationNamed(OperationTable table, const char* name);

// A front-end call: the account check, the target and the values' tables, then the operation at once
// or on its own thread (the record carries the values, results and fields). -20 for a target that
// has no credential or a value outside its table; nothing is sent then.
int32_t RunOperation(Nexa& nexa, const OperationSpec& spec, const Json::Value& values,
                     OperationResults* results, OperationFields* fields, bool async, AsyncCallback callback,
                     void* userData);
// The synchronous form for an operation thread's record; -1 for a code no front end makes.
int32_t RunOperationRecord(Nexa& nexa, const AsyncRequest& record);

} // namespace nexa
