#include "core/localization/FormatLocalizedString.h"

#include "core/localization/LocalizationService.h"

namespace {

constexpr size_t kLongestResult = 2047;

} // namespace

std::string FormatLocalizedString(const LocalizationService* texts, uint32_t textId, int32_t value) {
    if (!texts) return std::string();
    const std::string format = texts->GetString(textId);
    std::string result;
    bool valuePlaced = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (format[i] == '%' && next == '%') {
            result += '%';
            ++i;
        } else if (format[i] == '%' && (next == 'd' || next == 'i') && !valuePlaced) {
            result += std::to_string(value);
            valuePlaced = true;
            ++i;
        } else {
            result += format[i];
        }
    }
    if (result.size() > kLongestResult) result.resize(kLongestResult);
    return result;
}
