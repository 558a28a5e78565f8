// The service operations' answers: message, connection and group lists (a lone object wrapped
// first) and whole leaderboard answers. A damaged or deeply nested answer is refused with -22 and
// adds nothing, and never ends the process.
#include "FuzzInput.h"

#include "online/nexa/BaseJSONServiceResponse.h"
#include "online/nexa/ServiceOperation.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (nexa::Answer answer : {nexa::Answer::LIST, nexa::Answer::WRAPPED_LIST, nexa::Answer::WHOLE}) {
        std::string text(reinterpret_cast<const char*>(data), size);
        nexa::OperationResults records;
        const int32_t result = nexa::ReadRecords(answer, text, records, 4);
        if (result != 0 && (result != -22 || !records.empty())) std::abort();
        if (answer == nexa::Answer::WHOLE && result == 0 && records.size() != 1) std::abort();
    }
    return 0;
}
