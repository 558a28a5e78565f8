#include "online/nexa/ServiceOperation.h"

#include "online/nexa/AsyncRequest.h"
#include "online/nexa/BaseJSONServiceResponse.h"
#include "online/nexa/BaseServiceManager.h"
#include "online/nexa/Credentials.h"
#include "online/nexa/JsonText.h"
#include "online/nexa/Nexa.h"
#include "online/nexa/RequestBuilder.h"
#include "online/nexa/ServiceManagers.h"

#include <cstring>

namespace nexa {
namespace {

// Stands in for the token while a call's values are checked before anything is queued.
constexpr char kProbeToken[] = "-";

// The service's manager, created on first use, and the account authorised for the scope (the public
// reads only create it).
int32_t prepare(Nexa& nexa, Service service, int32_t accountType, const char* scope,
                BaseServiceManager*& manager) {
    int32_t result = RESULT_OK;
    switch (service) {
    case Service::ASSETS:
        result = scope ? nexa.PrepareNimra(accountType, scope) : nexa.InitNimra();
        manager = nexa.GetNimra();
        break;
    case Service::LEADERBOARDS:
        result = nexa.PrepareBrennos(accountType, scope);
        manager = nexa.GetBrennos();
        break;
    case Service::MESSAGING:
        result = nexa.PreparePellor(accountType, scope);
        manager = nexa.GetPellor();
        break;
    case Service::SOCIAL:
    case Service::FRIEND_IMPORT:
        result = nexa.PrepareCalvex(accountType, scope);
        if (service == Service::SOCIAL)
            manager = nexa.GetCalvex();
        else
            manager = nexa.GetCalvexImport();
        break;
    }
    if (result != RESULT_OK) return result;
    return manager ? RESULT_OK : RESULT_NO_MANAGER;
}

int32_t deliver(const OperationSpec& spec, const OperationCall& call, const RequestBuilder& request,
                BaseServiceManager& manager, OperationResults* results) {
    if (spec.answer == Answer::NONE) return request.Send(manager, spec.code, spec.get, nullptr);
    std::string answer;
    const int32_t result = request.Send(manager, spec.code, spec.get, &answer);
    switch (spec.answer) {
    case Answer::BYTES:
        BaseServiceManager::CopyAnswer(answer, call.Location<char*>(spec.outputKey),
                                       call.Location<int32_t>(spec.lengthKey));
        return result;
    case Answer::TEXT:
        if (std::string* text = call.Location<std::string>(spec.outputKey)) text->assign(answer.c_str());
        return result;
    default: {
        // Without a list the answer is still checked: a garbled one is never a success.
        OperationResults unused;
        return result == RESULT_OK
                   ? ReadRecords(spec.answer, answer, results ? *results : unused, spec.recordType)
                   : result;
    }
    }
}

int32_t execute(Nexa& nexa, const OperationSpec& spec, const OperationCall& call, OperationResults* results) {
    const int32_t accountType = call.Integer("accountType");
    const char* scope = spec.scopeOf ? spec.scopeOf(call.values) : spec.scope;
    BaseServiceManager* manager = nullptr;
    const int32_t prepared = prepare(nexa, spec.service, accountType, scope, manager);
    if (prepared != RESULT_OK) return prepared;
    RequestBuilder request(scope ? nexa.GetAccessToken(accountType) : std::string());
    spec.build(call, request);
    if (request.Refused()) return RESULT_BAD_TARGET;
    return deliver(spec, call, request, *manager, results);
}

} // namespace

int32_t ReadRecords(Answer answer, std::string& text, OperationResults& results, int32_t recordType) {
    if (answer == Answer::WRAPPED_LIST) WrapListAnswer(text);
    if (answer != Answer::WHOLE) return ParseResponseList(text.data(), text.size(), results, recordType);
    Json::Value root;
    if (!ParseJsonText(text.data(), text.size(), root)) return RESULT_BAD_JSON;
    results.emplace_back(root, recordType);
    return RESULT_OK;
}

Json::Value OperationValues(std::initializer_list<std::pair<const char*, Json::Value>> values) {
    Json::Value object(Json::objectValue);
    for (const auto& value : values)
        object[value.first] = value.second;
    return object;
}

Json::Value LocationValue(const void* location) {
    return Json::UInt64(reinterpret_cast<uintptr_t>(location));
}

std::string OperationCall::Text(const char* key) const {
    const Json::Value& value = values[key];
    return value.isString() ? value.asString() : std::string();
}

int32_t OperationCall::Integer(const char* key) const {
    const Json::Value& value = values[key];
    if (value.isInt()) return value.asInt();
    return value.isUInt() ? int32_t(value.asUInt()) : 0;
}

uint32_t OperationCall::Unsigned(const char* key) const {
    return uint32_t(Integer(key));
}

bool OperationCall::Flag(const char* key) const {
    const Json::Value& value = values[key];
    return value.isBool() && value.asBool();
}

const OperationSpec* FindOperation(int32_t code, const Json::Value& values) {
    const OperationTable tables[] = {AssetOperations(), LeaderboardOperations(), MessagingOperations(),
                                     SocialOperations()};
    for (const OperationTable& table : tables)
        for (size_t i = 0; i < table.count; ++i) {
            const OperationSpec& spec = table.specs[i];
            if (spec.code == code && (!spec.selects || spec.selects(values))) return &spec;
        }
    return nullptr;
}

const OperationSpec& OperationNamed(OperationTable table, const char* name) {
    for (size_t i = 0; i < table.count; ++i)
        if (std::strcmp(table.specs[i].name, name) == 0) return table.specs[i];
    return table.specs[0]; // the front ends name only their own operations
}

int32_t RunOperation(Nexa& nexa, const OperationSpec& spec, const Json::Value& values,
                     OperationResults* results, OperationFields* fields, bool async, AsyncCallback callback,
                     void* userData) {
    OperationCall call(nexa, values, fields);
    if (spec.scope || spec.scopeOf) {
        const int32_t allowed = nexa.CheckOperationAllowed(call.Integer("accountType"));
        if (allowed != RESULT_OK) return allowed;
    } else if (!Nexa::IsInitialized()) {
        return RESULT_NOT_INITIALIZED;
    }
    if (spec.target) {
        const int32_t targetType = call.Integer("targetAccountType");
        const std::string typeText = AccountTableText(targetType);
        if (targetType == BaseServiceManager::IPHONE || typeText.empty()) return RESULT_BAD_TARGET;
        call.credential = typeText + ":" + call.Text("targetUsername");
    }
    RequestBuilder probe(kProbeToken);
    spec.build(call, probe);
    if (probe.Refused()) return RESULT_BAD_TARGET;
    if (!async)
        return execute(nexa, spec, call,
                       spec.resultsKey ? call.Location<OperationResults>(spec.resultsKey) : results);
    auto* record = new AsyncRequest(spec.code, callback, userData);
    record->parameters = values;
    record->resultList = results;
    record->fieldMap = fields;
    return nexa.StartOperationThread(&nexa, record, spec.threadName);
}

int32_t RunOperationRecord(Nexa& nexa, const AsyncRequest& record) {
    const OperationSpec* spec = FindOperation(record.operation, record.parameters);
    if (!spec) return RESULT_NO_MANAGER;
    return RunOperation(nexa, *spec, record.parameters, record.resultList, record.fieldMap, false, nullptr,
                        nullptr);
}

} // namespace nexa
