// A line printed past the log: the check must refuse it.
#include <cstdio>

inline void strayPrint() { std::printf("stray\n"); }
