#pragma once

#include <utility>
#include <vector>

namespace lumora {
namespace core {

// Sifts one element of a heap down. Indices are 1-based (element i is array[i - 1]); the heap holds the
// elements below max.
template <class T, class Less> void heapsink(T* array, int element, int max, Less& less) {
    while (2 * element < max) {
        int child = 2 * element;
        if (child + 1 < max && less(array[child - 1], array[child])) ++child;
        if (!less(array[element - 1], array[child - 1])) return;
        std::swap(array[element - 1], array[child - 1]);
        element = child;
    }
}

template <class T> void heapsink(T* array, int element, int max) {
    auto less = [](const T& a, const T& b) { return a < b; };
    heapsink(array, element, max, less);
}

// In-place ascending heap sort by `less`; not stable. Archive tables, listings and render lists take
// the order of equal elements from exactly this procedure.
template <class T, class Less> void heapsort(T* array, int count, Less less) {
    for (int i = (count - 1) / 2; i >= 0; --i)
        heapsink(array, i + 1, count + 1, less);
    for (int n = count; n >= 1; --n) {
        std::swap(array[0], array[n - 1]);
        heapsink(array, 1, n, less);
    }
}

// The same by the element's less-than.
template <class T> void heapsort(T* array, int count) {
    heapsort(array, count, [](const T& a, const T& b) { return a < b; });
}

// The index of the first element not less than the key when that element equals it, else -1.
template <class T, class Key> int binary_search(const std::vector<T>& sorted, const Key& key) {
    int low = 0;
    int high = static_cast<int>(sorted.size());
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (sorted[middle] < key)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == static_cast<int>(sorted.size()) || key < sorted[low]) return -1;
    return low;
}

} // namespace core
} // namespace lumora
