#pragma once

#include <utility>
#include <vector>

namespace lumora {
namespace core {

// Sifts one element of a heap down. Indices are 1-based (element i is array[i - 1]); the heap holds the
// elements below max.
template <class T> void heapsink(T* array, int element, int max) {
    while (2 * element < max) {
        int child = 2 * element;
        if (child + 1 < max && array[child - 1] < array[child]) ++child;
        if (!(array[element - 1] < array[child - 1])) return;
        std::swap(array[element - 1], array[child - 1]);
        element = child;
    }
}

// In-place ascending heap sort by the element's less-than; not stable. Archive tables, listings and
// render lists take the order of equal elements from exactly this procedure.
template <class T> void heapsort(T* array, int count) {
    for (int i = (count - 1) / 2; i >= 0; --i)
        heapsink(array, i + 1, count + 1);
    for (int n = count; n >= 1; --n) {
        std::swap(array[0], array[n - 1]);
        heapsink(array, 1, n);
    }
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
