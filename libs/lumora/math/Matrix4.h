/*
 * Builds, combines and inverts 4x4 transforms and applies them to points, directions and boxes.
 * Products, inverses and transposes are computed in local storage and copied out at the end, so a
 * source matrix can also be the destination. The point, direction and box operations read just the
 * upper three rows, so they suit affine matrices and perform no perspective divide. The
 * translation and rotation setters write their own elements alone and need a matrix whose other
 * elements are already valid.
 */
#pragma once

#include "lumora/math/Aabbox3d.h"
#include "lumora/math/Vector3d.h"

#include <cmath>
#include <cstring>

namespace lumora {
namespace core {

// 4x4 matrix in column-major order: row r, column c is element 4c + r. Points are column vectors, so
// in a product A B the matrix B applies first; elements 12, 13 and 14 are the translation.
template <class T> class CMatrix4 {
public:
    enum eConstructor {
        EM4CONST_NOTHING = 0,
        EM4CONST_COPY,
        EM4CONST_IDENTITY,
        EM4CONST_TRANSPOSED,
        EM4CONST_INVERSE, // sixteen zeros when there is no inverse
        EM4CONST_INVERSE_TRANSPOSED,
    };

    // Modes other than identity leave all sixteen elements uninitialised, because there is no
    // source matrix here. Such a matrix must be filled before it is read.
    explicit CMatrix4(eConstructor mode = EM4CONST_IDENTITY) {
        if (mode == EM4CONST_IDENTITY) makeIdentity();
    }
    CMatrix4(const CMatrix4& other, eConstructor mode);
    CMatrix4(const CMatrix4& other) = default;
    CMatrix4& operator=(const CMatrix4& other) = default;

    T& operator[](int index) { return M[index]; }
    const T& operator[](int index) const { return M[index]; }
    T& operator()(int row, int column) { return M[4 * column + row]; }
    const T& operator()(int row, int column) const { return M[4 * column + row]; }
    const T* pointer() const { return M; }
    T* pointer() { return M; }

    // Compares exactly, without tolerance, so a matrix that misses another by one rounding error
    // is unequal; isIdentity inherits this.
    bool operator==(const CMatrix4& o) const {
        for (int i = 0; i < 16; ++i)
            if (M[i] != o.M[i]) return false;
        return true;
    }
    bool operator!=(const CMatrix4& o) const { return !(*this == o); }

    CMatrix4& makeIdentity() {
        std::memset(M, 0, sizeof(M));
        M[0] = M[5] = M[10] = M[15] = 1;
        return *this;
    }
    bool isIdentity() const { return *this == CMatrix4(EM4CONST_IDENTITY); }

    // this = a b (all sixteen elements); a or b may be this matrix.
    CMatrix4& multiply(const CMatrix4& a, const CMatrix4& b);
    // out = this b for two affine matrices: the three upper rows, then 0, 0, 0, 1 below.
    void multiplyAffine(const CMatrix4& b, CMatrix4& out) const;
    // multiply returns a reference to the temporary, which is copied into the return value before
    // the temporary ends. EM4CONST_NOTHING skips an initialisation that multiply would overwrite.
    CMatrix4 operator*(const CMatrix4& b) const { return CMatrix4(EM4CONST_NOTHING).multiply(*this, b); }

    // False, with out untouched, when the determinant's magnitude is at most 1e-8.
    bool getInverse(CMatrix4& out) const;
    // On false the matrix keeps its old value.
    bool makeInverse();
    void getTransposed(CMatrix4& out) const;

    CMatrix4& setTranslation(const vector3d<T>& translation) {
        M[12] = translation.X;
        M[13] = translation.Y;
        M[14] = translation.Z;
        return *this;
    }
    CMatrix4& setTranslation(T x, T y, T z) { return setTranslation(vector3d<T>(x, y, z)); }
    vector3d<T> getTranslation() const { return vector3d<T>(M[12], M[13], M[14]); }

    // Writes only the rotation elements, from Euler angles (about X, then Y, then Z) in radians.
    CMatrix4& setRotationRadians(const vector3d<T>& rotation);

    void transformVect(vector3d<T>& point) const { point = transformedVect(point); }
    // Treats the point as having w = 1, which adds the translation in full.
    vector3d<T> transformedVect(const vector3d<T>& p) const {
        return vector3d<T>(M[0] * p.X + M[4] * p.Y + M[8] * p.Z + M[12],
                           M[1] * p.X + M[5] * p.Y + M[9] * p.Z + M[13],
                           M[2] * p.X + M[6] * p.Y + M[10] * p.Z + M[14]);
    }
    // Applies the upper 3x3 part as it is, so any scale in it changes the vector's length too, and
    // the translation is left out.
    void rotateVect(vector3d<T>& v) const {
        v = vector3d<T>(M[0] * v.X + M[4] * v.Y + M[8] * v.Z, M[1] * v.X + M[5] * v.Y + M[9] * v.Z,
                        M[2] * v.X + M[6] * v.Y + M[10] * v.Z);
    }

    // Replaces the box by the axis-aligned box of its eight transformed corners.
    void transformBoundingBox(aabbox3d<T>& box) const;

    T M[16];
};

template <class T> CMatrix4<T>::CMatrix4(const CMatrix4& other, eConstructor mode) {
    switch (mode) {
    case EM4CONST_COPY:
        *this = other;
        break;
    case EM4CONST_IDENTITY:
        makeIdentity();
        break;
    case EM4CONST_TRANSPOSED:
        other.getTransposed(*this);
        break;
    case EM4CONST_INVERSE:
        // getInverse leaves its output untouched on failure, and this object is still
        // uninitialised here, so the zeros have to be written explicitly.
        if (!other.getInverse(*this)) std::memset(M, 0, sizeof(M));
        break;
    case EM4CONST_INVERSE_TRANSPOSED:
        if (other.getInverse(*this))
            *this = CMatrix4(*this, EM4CONST_TRANSPOSED);
        else
            std::memset(M, 0, sizeof(M));
        break;
    default:
        break;
    }
}

template <class T> CMatrix4<T>& CMatrix4<T>::multiply(const CMatrix4& a, const CMatrix4& b) {
    // Element (r, c) combines row r of a with column c of b. Writing it straight into M would
    // spoil elements still to be read when a or b is this matrix.
    T product[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            product[4 * c + r] = a.M[r] * b.M[4 * c] + a.M[4 + r] * b.M[4 * c + 1] +
                                 a.M[8 + r] * b.M[4 * c + 2] + a.M[12 + r] * b.M[4 * c + 3];
    std::memcpy(M, product, sizeof(M));
    return *this;
}

// Takes both bottom rows to be 0, 0, 0, 1 without checking them.
template <class T> void CMatrix4<T>::multiplyAffine(const CMatrix4& b, CMatrix4& out) const {
    T product[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r)
            product[4 * c + r] = M[r] * b.M[4 * c] + M[4 + r] * b.M[4 * c + 1] + M[8 + r] * b.M[4 * c + 2];
        product[4 * c + 3] = 0;
    }
    // The last column of b has an implied 1 at the bottom, so this matrix's translation is added
    // to that column alone. With scale 2 and translation 1 on x here, and translation 3 in b, x
    // gets 2 * 3 + 1 = 7.
    for (int r = 0; r < 3; ++r)
        product[12 + r] += M[12 + r];
    product[15] = 1;
    std::memcpy(out.M, product, sizeof(product));
}

template <class T> bool CMatrix4<T>::getInverse(CMatrix4& out) const {
    const CMatrix4& m = *this;
    // 2x2 minors of rows 0-1 and of rows 2-3.
    const T s0 = m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1);
    const T s1 = m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2);
    const T s2 = m(0, 0) * m(1, 3) - m(1, 0) * m(0, 3);
    const T s3 = m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2);
    const T s4 = m(0, 1) * m(1, 3) - m(1, 1) * m(0, 3);
    const T s5 = m(0, 2) * m(1, 3) - m(1, 2) * m(0, 3);
    const T c5 = m(2, 2) * m(3, 3) - m(3, 2) * m(2, 3);
    const T c4 = m(2, 1) * m(3, 3) - m(3, 1) * m(2, 3);
    const T c3 = m(2, 1) * m(3, 2) - m(3, 1) * m(2, 2);
    const T c2 = m(2, 0) * m(3, 3) - m(3, 0) * m(2, 3);
    const T c1 = m(2, 0) * m(3, 2) - m(3, 0) * m(2, 2);
    const T c0 = m(2, 0) * m(3, 1) - m(3, 0) * m(2, 1);
    // Expands the determinant along the upper two rows: each s minor meets the c minor of the two
    // remaining columns. The products are formed in double to limit rounding when the terms nearly
    // cancel.
    const double det = static_cast<double>(s0) * c5 - static_cast<double>(s1) * c4 +
                       static_cast<double>(s2) * c3 + static_cast<double>(s3) * c2 -
                       static_cast<double>(s4) * c1 + static_cast<double>(s5) * c0;
    // The threshold is absolute, so small scales count as singular: a uniform scale of 0.002 has
    // determinant 0.000000008 and is rejected, while 0.01 gives 0.000001 and passes.
    if (std::fabs(det) <= 1e-8) return false;
    const double r = 1.0 / det;
    // The cofactors below still read m, which is the same object as out when makeInverse calls, so
    // out must wait until all sixteen are done.
    CMatrix4 inverse(EM4CONST_NOTHING);
    auto set = [&inverse, r](int row, int column, T cofactor) {
        inverse(row, column) = static_cast<T>(cofactor * r);
    };
    set(0, 0, m(1, 1) * c5 - m(1, 2) * c4 + m(1, 3) * c3);
    set(0, 1, -m(0, 1) * c5 + m(0, 2) * c4 - m(0, 3) * c3);
    set(0, 2, m(3, 1) * s5 - m(3, 2) * s4 + m(3, 3) * s3);
    set(0, 3, -m(2, 1) * s5 + m(2, 2) * s4 - m(2, 3) * s3);
    set(1, 0, -m(1, 0) * c5 + m(1, 2) * c2 - m(1, 3) * c1);
    set(1, 1, m(0, 0) * c5 - m(0, 2) * c2 + m(0, 3) * c1);
    set(1, 2, -m(3, 0) * s5 + m(3, 2) * s2 - m(3, 3) * s1);
    set(1, 3, m(2, 0) * s5 - m(2, 2) * s2 + m(2, 3) * s1);
    set(2, 0, m(1, 0) * c4 - m(1, 1) * c2 + m(1, 3) * c0);
    set(2, 1, -m(0, 0) * c4 + m(0, 1) * c2 - m(0, 3) * c0);
    set(2, 2, m(3, 0) * s4 - m(3, 1) * s2 + m(3, 3) * s0);
    set(2, 3, -m(2, 0) * s4 + m(2, 1) * s2 - m(2, 3) * s0);
    set(3, 0, -m(1, 0) * c3 + m(1, 1) * c1 - m(1, 2) * c0);
    set(3, 1, m(0, 0) * c3 - m(0, 1) * c1 + m(0, 2) * c0);
    set(3, 2, -m(3, 0) * s3 + m(3, 1) * s1 - m(3, 2) * s0);
    set(3, 3, m(2, 0) * s3 - m(2, 1) * s1 + m(2, 2) * s0);
    out = inverse;
    return true;
}

template <class T> bool CMatrix4<T>::makeInverse() {
    return getInverse(*this);
}

template <class T> void CMatrix4<T>::getTransposed(CMatrix4& out) const {
    CMatrix4 transposed(EM4CONST_NOTHING);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            transposed(r, c) = (*this)(c, r);
    out = transposed;
}

// The result is the product Rz Ry Rx, and it overwrites any scale held in the upper 3x3 part. A
// quarter turn about Z gives, up to rounding, M[0] = 0, M[1] = 1, M[4] = -1 and M[5] = 0, which
// takes the x axis to the y axis.
template <class T> CMatrix4<T>& CMatrix4<T>::setRotationRadians(const vector3d<T>& rotation) {
    const double cx = std::cos(static_cast<float>(rotation.X));
    const double sx = std::sin(static_cast<float>(rotation.X));
    const double cy = std::cos(static_cast<float>(rotation.Y));
    const double sy = std::sin(static_cast<float>(rotation.Y));
    const double cz = std::cos(static_cast<float>(rotation.Z));
    const double sz = std::sin(static_cast<float>(rotation.Z));
    M[0] = static_cast<T>(cy * cz);
    M[1] = static_cast<T>(cy * sz);
    M[2] = static_cast<T>(-sy);
    M[4] = static_cast<T>(sx * sy * cz - cx * sz);
    M[5] = static_cast<T>(sx * sy * sz + cx * cz);
    M[6] = static_cast<T>(sx * cy);
    M[8] = static_cast<T>(cx * sy * cz + sx * sz);
    M[9] = static_cast<T>(cx * sy * sz - sx * cz);
    M[10] = static_cast<T>(cx * cy);
    return *this;
}

template <class T> void CMatrix4<T>::transformBoundingBox(aabbox3d<T>& box) const {
    // The translation shifts both bounds alike, so they start there and then collect the
    // contributions of the 3x3 part.
    T newMin[3] = {M[12], M[13], M[14]};
    T newMax[3] = {M[12], M[13], M[14]};
    const T oldMin[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
    const T oldMax[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Each new bound is a sum of independent per-axis terms, so picking the smaller or
            // larger product per term gives the extremes over the eight corners without visiting
            // them. With factor -1 and an old range of 2 to 5 the products are -2 and -5, so
            // newMin receives -5 and newMax -2.
            const T a = M[4 * j + i] * oldMin[j];
            const T b = M[4 * j + i] * oldMax[j];
            newMin[i] += a < b ? a : b;
            newMax[i] += a < b ? b : a;
        }
    }
    box.MinEdge.set(newMin[0], newMin[1], newMin[2]);
    box.MaxEdge.set(newMax[0], newMax[1], newMax[2]);
}

using matrix4 = CMatrix4<float>;

// The process-wide identity that engine code copies when it needs a neutral transform.
extern const CMatrix4<float> IdentityMatrix;

// A view matrix looking from position towards target (along its own -Z axis).
CMatrix4<float>& buildCameraLookAtMatrix(CMatrix4<float>& out, const vector3d<float>& position,
                                         const vector3d<float>& target, const vector3d<float>& up);

} // namespace core
} // namespace lumora
