#pragma once
#include <cstddef>

namespace engine {

// Recycles the memory of small objects that come and go every frame (nodes, actions,
// scheduler entries) and the child lists of busy nodes (up to 16 KiB): blocks of a few sizes,
// carved from large chunks and handed back to a free list when freed, so a battle that has
// reached its working size asks the heap for nothing.
// Memory is kept for the life of the process. Thread-safe. Under AddressSanitizer it passes
// straight through to the heap, so freed objects stay poisoned.
class SmallObjectPool {
public:
    static void* allocate(std::size_t size);
    // `size` must be the size given to allocate.
    static void deallocate(void* block, std::size_t size) noexcept;
    // Bytes held for reuse: taken from the heap, free for the next object. A measure of the
    // heap in use that is after leaks leaves these out.
    static std::size_t idleBytes();
};

} // namespace engine
