// Offensive word lists read from the bundle: the list's text becomes words, then masks itself.
#include "FuzzInput.h"

#include "game/social/OffensiveWordFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzsupport::inputText(data, size);
    OffensiveWordFilter filter;
    if (!filter.SetWordList(text)) return 0;
    filter.Censor(text);
    return 0;
}
