/*
 * Fills the fields in one pass over the format, copying whatever it does not recognise. Text and
 * number fields each keep their own position in the shared argument list, so one kind does not use
 * up the other's values.
 */
#include "core/localization/FormatLocalizedString.h"

#include "core/localization/LocalizationService.h"

namespace {

constexpr size_t kLongestResult = 2047;

} // namespace

std::string FormatString(const std::string& format, const std::vector<FormatArgument>& arguments) {
    std::string result;
    size_t nextText = 0;
    size_t nextNumber = 0;
    // The index of the next argument of the kind at or after `from`; the count when none is left.
    auto nextOfKind = [&arguments](size_t& from, bool text) {
        while (from < arguments.size() && arguments[from].isText != text)
            ++from;
        return from;
    };
    // For "%s: %d" with the arguments 5 and "Ana", the text position skips to index 1 while the
    // number position stays at 0, giving "Ana: 5".
    for (size_t i = 0; i < format.size(); ++i) {
        // The zero after the last character makes a trailing percent sign ordinary text.
        const char field = i + 1 < format.size() ? format[i + 1] : '\0';
        const bool isText = field == 's';
        const bool isNumber = field == 'd' || field == 'i';
        size_t& next = isText ? nextText : nextNumber;
        if (format[i] == '%' && field == '%') {
            result += '%';
            ++i;
        } else if (format[i] == '%' && (isText || isNumber) && nextOfKind(next, isText) < arguments.size()) {
            // The condition has already moved next onto an argument of the right kind.
            const FormatArgument& argument = arguments[next++];
            result += isText ? argument.text : std::to_string(argument.number);
            ++i;
        } else {
            result += format[i];
        }
    }
    if (result.size() > kLongestResult) result.resize(kLongestResult);
    return result;
}

std::string FormatLocalizedString(const LocalizationService* texts, uint32_t textId, int32_t value) {
    if (!texts) return std::string();
    return FormatString(texts->GetString(textId), {value});
}
