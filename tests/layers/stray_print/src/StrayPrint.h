// Lines printed past the log: the check must refuse each.
#include <cstdio>
#include <iostream>

inline void strayPrint() { std::printf("stray\n"); }

inline void strayStream() { std::cout << "stray\n"; }
