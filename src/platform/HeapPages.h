#pragma once

#include <cstddef>

// A program that is about to make hundreds of thousands of small records (a check of a large
// folder, the load of a large database) lets the heap grow in one large step that the kernel may
// back with huge pages: touching tens of megabytes one small page at a time costs more, on many
// machines, than the work that fills them. Only address space is taken: memory is used as the
// records are made, as before. Without the C library's heap (sanitized builds) nothing happens.
namespace HeapPages {

void reserve(std::size_t bytes);

// Marks the whole huge pages that lie within size bytes from start for huge pages (a hint: the
// rest of the range, and memory the kernel cannot back so, stay as they are).
void advise(const void *start, std::size_t size);

} // namespace HeapPages
