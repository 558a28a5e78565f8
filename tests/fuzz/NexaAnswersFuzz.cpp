// The services' JSON answers: record lists and the configuration's locator address. A damaged or
// deeply nested answer is refused, adds nothing and never ends the process, also on an operation
// thread's stack.
#include "FuzzInput.h"

#include "online/nexa/BaseJSONServiceResponse.h"
#include "online/nexa/ConfigAddress.h"
#include "online/nexa/JsonText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<nexa::BaseJSONServiceResponse> list;
    const int32_t result = nexa::ParseResponseList(text, size, list, 5);
    if (result != 0 && (result != -22 || !list.empty())) std::abort();
    Json::Value root;
    if (nexa::ParseJsonText(text, size, root) && root.isObject() && root["vessary"].isString()) {
        const std::string host = nexa::LocatorHostOf(root["vessary"].asString());
        if (host.find_first_of("/?#@ ") != std::string::npos) std::abort();
    }
    return 0;
}
