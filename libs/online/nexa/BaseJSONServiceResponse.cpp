#include "online/nexa/BaseJSONServiceResponse.h"

#include "online/nexa/AsyncCallback.h"
#include "online/nexa/JsonText.h"

namespace nexa {

int32_t ParseResponseList(const char* answer, size_t length, std::vector<BaseJSONServiceResponse>& list,
                          int32_t messageType) {
    Json::Value root;
    if (!answer || length == 0) return RESULT_OK;
    // A garbled answer is no empty list: callers that delete what they fetched must not.
    if (!ParseJsonText(answer, length, root)) return RESULT_BAD_JSON;
    if (!root.isArray() && !root.isObject()) return RESULT_OK;
    for (const Json::Value& element : root)
        list.emplace_back(element, messageType);
    return RESULT_OK;
}

} // namespace nexa
