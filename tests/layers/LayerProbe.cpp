// Compiled with the include roots of one library: includes the header named by LAYER_PROBE_HEADER.
#include LAYER_PROBE_HEADER
