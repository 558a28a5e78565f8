/*
 * Joins five groups of random letters with dashes and reads identifiers back from streams.
 */
#include "core/ids/Guid.h"

#include "core/ids/RandomString.h"

void Guid::GenerateRandomGuid() {
    text_ = RandomLowercaseString(8) + "-" + RandomLowercaseString(4) + "-" + RandomLowercaseString(4) + "-" +
            RandomLowercaseString(4) + "-" + RandomLowercaseString(12);
}

std::istream& operator>>(std::istream& in, Guid& guid) {
    std::string word;
    // A failed read leaves the guid's old text.
    if (in >> word) guid = Guid(word);
    return in;
}
