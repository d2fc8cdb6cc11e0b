// In-place scrambling of template files (".qyt", ".qyl") as they are stored in the content folders.
#pragma once
#include <cstddef>

// Largest template file the program reads or writes; anything bigger is not a template.
constexpr size_t kMaxTemplateFileSize = 1024 * 1024;

// Plain to scrambled. Never fails; n = 0 changes nothing.
void ScrambleBuffer(unsigned char* buffer, size_t n);
// Scrambled to plain; undoes ScrambleBuffer for every length.
void UnscrambleBuffer(unsigned char* buffer, size_t n);
