#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TIDEWICK_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TIDEWICK_SANITIZED_HEAP 1
#endif
#endif

// An allocator for tables of one entry per object of a file (millions of entries in a large
// database): a table of several megabytes is mapped straight from the kernel and marked for huge
// pages, so that filling it does not fault memory in one small page at a time; smaller ones come
// from the heap. The memory is returned when the table goes. Sanitized builds use the heap
// throughout, so that every access is checked.
template <typename T>
class LargeTableAllocator
{
public:
    using value_type = T;

    LargeTableAllocator() = default;
    template <typename U>
    LargeTableAllocator(const LargeTableAllocator<U> &) noexcept
    { }

    T *allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (!mapped(bytes))
            return std::allocator<T>().allocate(n);
        // Mapped with room to start on a huge page boundary; the rest is given back at once.
        const std::size_t size = rounded(bytes);
        void *memory =
            ::mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(memory);
        const std::uintptr_t aligned = (start + HugePage - 1) & ~std::uintptr_t(HugePage - 1);
        if (aligned > start)
            ::munmap(memory, aligned - start);
        if (const std::size_t tail = HugePage - (aligned - start))
            ::munmap(reinterpret_cast<void *>(aligned + size), tail);
        ::madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
        return reinterpret_cast<T *>(aligned);
    }

    void deallocate(T *p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (mapped(bytes))
            ::munmap(p, rounded(bytes));
        else
            std::allocator<T>().deallocate(p, n);
    }

    template <typename U>
    bool operator==(const LargeTableAllocator<U> &) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const LargeTableAllocator<U> &) const noexcept
    {
        return false;
    }

private:
    static constexpr std::size_t HugePage = std::size_t(1) << 21;

    static std::size_t rounded(std::size_t bytes) { return (bytes + HugePage - 1) & ~(HugePage - 1); }
    static bool mapped(std::size_t bytes)
    {
#ifdef TIDEWICK_SANITIZED_HEAP
        (void)bytes;
        return false;
#else
        return bytes >= HugePage / 2;
#endif
    }
};

template <typename T>
using LargeTable = std::vector<T, LargeTableAllocator<T>>;
