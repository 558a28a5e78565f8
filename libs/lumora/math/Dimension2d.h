/*
 * Pairs a width with a height of the same number type, for whole or fractional sizes.
 */
#pragma once

namespace lumora {
namespace core {

template <class T> class dimension2d {
public:
    constexpr dimension2d() : Width(0), Height(0) {}
    constexpr dimension2d(T width, T height) : Width(width), Height(height) {}

    bool operator==(const dimension2d& o) const { return Width == o.Width && Height == o.Height; }
    bool operator!=(const dimension2d& o) const { return !(*this == o); }
    // The product stays in T, so a large int size can overflow.
    T getArea() const { return Width * Height; }

    T Width;
    T Height;
};

using dimension2di = dimension2d<int>;
using dimension2df = dimension2d<float>;

} // namespace core
} // namespace lumora
