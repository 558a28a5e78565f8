#include "core/constants/ConstantPositions.h"

#include "core/constants/ConstantsTable.h"

#include <cstdlib>
#include <vector>

namespace {

// The positions each kind is read at, as ranges.
const char kIntPositions[] =
    "0-4, 10, 30, 35-40, 58-59, 63, 66-68, 70, 72-75, 82-85, 96-97, 100, 119-124, 131, "
    "134-139, 156, 178-182, 224-227, 235-237, 248-249, 251, 264-267, 290, 294-297, 309, "
    "314, 358, 364, 366-367, 393-399, 424, 427-428, 430-436, 444-452, 465, 468-469, 477, "
    "483-488, 495, 514-563";
const char kFloatPositions[] =
    "7, 9, 15-17, 43, 46-57, 86, 89-91, 94-95, 101, 104-106, 110-115, 118, 125-130, 132, "
    "140-149, 151-155, 223, 238-240, 242-243, 245-246, 250, 252-257, 260-263, 298, "
    "300-302, 307-308, 316-317, 322, 326, 331-335, 425, 437-439, 458-460";
const char kStringPositions[] =
    "6, 8, 20-28, 31, 60-62, 69, 71, 76-81, 102-103, 109, 116-117, 157-165, 167-168, "
    "170-177, 183-198, 202-212, 216, 228-233, 241, 244, 247, 258-259, 268-276, "
    "279-289, 291-293, 299, 303-306, 310-313, 315, 318-320, 324, 327-330, 336-348, "
    "368-392, 400-404, 406-409, 412-413, 417, 421-423, 426, 453-457, 461-464, 466-467, "
    "470-473, 476, 478-482, 489-494, 496-513";

// Names of files in the caches folder: an empty one would name the folder itself.
constexpr size_t kFileNamePositions[] = {25, 27};

void markRanges(const char* ranges, Constant::Type kind, std::vector<Constant::Type>& kinds) {
    for (const char* at = ranges; *at;) {
        char* end;
        const unsigned long first = std::strtoul(at, &end, 10);
        unsigned long last = first;
        if (*end == '-') last = std::strtoul(end + 1, &end, 10);
        for (unsigned long i = first; i <= last && i < kinds.size(); ++i)
            kinds[i] = kind;
        at = end;
        while (*at == ',' || *at == ' ')
            ++at;
    }
}

const std::vector<Constant::Type>& expectedKinds() {
    static const std::vector<Constant::Type> kinds = [] {
        std::vector<Constant::Type> table(kRequiredConstantCount, Constant::None);
        markRanges(kIntPositions, Constant::Int, table);
        markRanges(kFloatPositions, Constant::Float, table);
        markRanges(kStringPositions, Constant::String, table);
        return table;
    }();
    return kinds;
}

const char* kindName(Constant::Type kind) {
    static const char* const kNames[] = {"none", "int", "float", "string"};
    return kNames[kind];
}

} // namespace

Constant::Type ExpectedConstantKind(size_t index) {
    return index < kRequiredConstantCount ? expectedKinds()[index] : Constant::None;
}

bool CheckConstants(const ConstantsTable& table, std::string& problem) {
    if (table.GetCount() < kRequiredConstantCount) {
        problem = std::to_string(table.GetCount()) + " constants, " + std::to_string(kRequiredConstantCount) +
                  " needed";
        return false;
    }
    for (size_t i = 0; i < kRequiredConstantCount; ++i) {
        const Constant::Type expected = ExpectedConstantKind(i);
        const Constant::Type found = table.Get(i).GetType();
        if (expected != Constant::None && found != expected) {
            problem = "constant " + std::to_string(i) + " is " + kindName(found) + ", " + kindName(expected) +
                      " expected";
            return false;
        }
    }
    for (const size_t position : kFileNamePositions) {
        if (table.Get(position).GetString().empty()) {
            problem = "constant " + std::to_string(position) + " names no file";
            return false;
        }
    }
    return true;
}
