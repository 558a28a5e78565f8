/*
 * Supplies a fixed island count, inline so several sources may include it.
 */
#pragma once

inline int islandCount() {
    return 1;
}
