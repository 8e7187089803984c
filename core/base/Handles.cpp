/*
 * Allocates, resizes and frees blocks with malloc, either plain or behind a separately allocated
 * master pointer. Failures to get memory go through ReportOutOfMemory before the caller sees
 * nullptr or false. The simulated failure counter is shared by all the allocating functions here.
 */
#include "core/base/Handles.h"

#include <cstdlib>
#include "core/errors/ErrorState.h"

namespace qel {

int32_t SimulatedAllocationFailures = 0;

bool TakeSimulatedAllocationFailure() {
    if (SimulatedAllocationFailures <= 0) return false;
    --SimulatedAllocationFailures;
    return true;
}

void ReportOutOfMemory() {
    std::string text = LoadMessageText(ErrOutOfMemory);
    ShowMessageDialog(text, mkError, true);
    ErrorCode = ErrOutOfMemory;
    MessageText = text;
}

namespace {

// malloc(0) may legally return nullptr; a zero-size block still gets an address.
void* RawAllocate(int32_t size) {
    if (size < 0 || TakeSimulatedAllocationFailure()) return nullptr;
    return std::malloc(size == 0 ? 1 : static_cast<std::size_t>(size));
}

}  // namespace

Handle AllocHandle(int32_t size) {
    void* block = RawAllocate(size);
    if (!block) {
        ReportOutOfMemory();
        return nullptr;
    }
    Handle master = nullptr;
    if (!TakeSimulatedAllocationFailure()) master = static_cast<Handle>(std::malloc(sizeof(void*)));
    if (!master) {
        // Nothing else holds the block yet, so it would leak if it were not freed here.
        std::free(block);
        ReportOutOfMemory();
        return nullptr;
    }
    *master = block;
    return master;
}

void FreeHandle(Handle& handle, int32_t /*size*/) {
    if (handle) {
        std::free(*handle);
        std::free(handle);
    }
    // Clears only the caller's variable; other copies of the handle now point to freed memory.
    handle = nullptr;
}

bool ResizeHandle(Handle handle, int32_t newSize) {
    if (!handle) return false;
    // The result is checked before it replaces the master pointer, as a failed realloc returns
    // nullptr. After success, addresses copied earlier from the master pointer may be stale.
    void* moved = nullptr;
    if (newSize >= 0 && !TakeSimulatedAllocationFailure())
        moved = std::realloc(*handle, newSize == 0 ? 1 : static_cast<std::size_t>(newSize));
    if (!moved) {
        // The old block stays valid behind the handle.
        ReportOutOfMemory();
        return false;
    }
    *handle = moved;
    return true;
}

void* AllocBlock(int32_t size) {
    void* block = RawAllocate(size);
    if (!block) ReportOutOfMemory();
    return block;
}

void FreeBlock(void*& block) {
    std::free(block);
    block = nullptr;
}

}  // namespace qel
