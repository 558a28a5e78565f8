// make_swf SOURCE OUTPUT: writes the movie that a readable text describes (see SwfText.cpp).
#include "swf/SwfWriter.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_swf SOURCE.txt OUTPUT.swf\n");
        return 2;
    }
    std::string swf, error;
    if (!swf::compileSwfFile(argv[1], &swf, &error)) {
        std::fprintf(stderr, "make_swf: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << swf;
    if (!out) {
        std::fprintf(stderr, "make_swf: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
