/*
 * Draws letters uniformly from a generator kept per thread, so concurrent callers need no lock.
 */
#include "core/ids/RandomString.h"

#include <random>

namespace {

std::mt19937& generator() {
    // The lambda runs on a thread's first call; later calls continue the same sequence.
    thread_local std::mt19937 engine = [] {
        std::random_device source;
        std::seed_seq seed{source(), source(), source(), source(), source(), source(), source(), source()};
        return std::mt19937(seed);
    }();
    return engine;
}

} // namespace

std::string RandomLowercaseString(int32_t length) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
    if (length <= 0) return {};
    std::uniform_int_distribution<int> letter(0, 25);
    std::string text(size_t(length), 'a');
    for (char& c : text)
        c = kLetters[letter(generator())];
    return text;
}
