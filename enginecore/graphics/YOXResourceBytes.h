#pragma once
// Reading a whole resource (a loose file or a package entry, through the current context's
// file system) into memory, refusing anything larger than a limit.

#include <cstdint>
#include <vector>

// False when the resource cannot be opened, is empty or larger than maxBytes, or cannot be
// read whole.
bool YOXReadResourceBytes(const char* name, int64_t maxBytes, std::vector<uint8_t>& bytes);
