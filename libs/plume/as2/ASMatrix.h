#pragma once

#include "plume/base/Matrix.h"
#include "plume/script/ASObject.h"

namespace plume {

struct FunctionCall;

// A Matrix of the geometry package: its six values are reached only through its methods. Class id 30.
class ASMatrix : public ASObject {
public:
    static constexpr int kClassId = 30;

    // A copy of the matrix; null gives the identity.
    ASMatrix(Player* player, const Matrix* matrix);

    bool is(int classId) const override;

    Matrix matrix;
};

// The "Matrix" constructor native.
void matrixConstructor(const FunctionCall& call);

} // namespace plume
