#pragma once

#include <algorithm>
#include <vector>

// One change to a stat: added to the base, then multiplied.
template <typename T> struct StatModifier {
    T add = T(0);
    T multiply = T(1);
};

// A stat: a base the writers change, and modifiers the readers apply. The effective value is computed on
// every read: (base + the sum of the additive parts) times the product of the multiplicative parts,
// clamped to the minimum and the maximum.
template <typename T> struct ModifiableValue {
    ModifiableValue(T base, T minimum, T maximum) : base(base), minimum(minimum), maximum(maximum) {}

    T Get() const {
        T sum = T(0);
        T product = T(1);
        for (const StatModifier<T>& modifier : modifiers) {
            sum += modifier.add;
            product *= modifier.multiply;
        }
        return std::min(std::max(minimum, (base + sum) * product), maximum);
    }

    T base;
    T minimum;
    T maximum;
    std::vector<StatModifier<T>> modifiers;
};
