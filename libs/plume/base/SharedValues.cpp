#include "plume/base/SharedValues.h"

#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "plume/base/String.h"

namespace plume {

// Made on first use and kept to the end: characters may outlive the static teardown.
const CxForm& identityCxForm() {
    static const CxForm* identity = new CxForm;
    return *identity;
}

const Matrix& identityMatrix() {
    static const Matrix* identity = new Matrix;
    return *identity;
}

const String& emptyPermanentString() {
    static const PermanentString* empty = new PermanentString(String());
    return *empty;
}

} // namespace plume
