// The file operations whose portable forms fall short on Windows: paths
// beyond MAX_PATH, replacing an existing file in one step, and the size of a
// file beyond 2 GiB.
#pragma once

#include <cstdio>

// fopen() that also reaches paths longer than the platform's usual limit.
FILE* OpenConfigStream(const char* szPath, const char* szMode);

// Moves szFrom over szTo, replacing szTo if it exists. Returns 1 or 0.
int ReplaceConfigFile(const char* szFrom, const char* szTo);

// The size in bytes of an open file, or -1. Leaves the position at its end.
// ftell() cannot serve: its long is 32 bits on Windows, 32-bit and 64-bit
// alike, so 4 GiB + 308 bytes would read as 308.
long long ConfigStreamSize(FILE* pFile);

// Removes a file; failures are ignored.
void RemoveConfigFile(const char* szPath);

// Distinguishes the temporary files of programs that save at the same time.
unsigned long CurrentProcessNumber();
