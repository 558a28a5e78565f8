#pragma once

#include <cstddef>

// Creates the directories of a Documents-relative file path: 'a/b/c.dat' makes 'a/' and 'a/b/';
// directories that exist already are fine.
void CreateDocumentDirectories(const char* path);

// Writes a whole file under Documents, making its directories first; false when the file could not be
// opened, written whole or closed (its buffered bytes flushed), and then no file is left at the path.
bool WriteDocumentFile(const void* data, size_t size, const char* path);
