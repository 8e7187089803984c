// Model memory: blocks reached through a master pointer, so that a block can be
// reallocated behind its handle without the holders noticing. Every allocation failure
// is reported here (ErrOutOfMemory shown and left in ErrorCode) and the caller gets
// nullptr.
#pragma once
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace qel {

// A pointer to the master pointer that holds the block's address.
using Handle = void**;

// Allocates size bytes (contents undefined) and a master pointer to them.
Handle AllocHandle(int32_t size);
// Frees block and master pointer and sets the handle to nullptr. The size is
// informational only.
void FreeHandle(Handle& handle, int32_t size);
// Gives the block behind the handle a new size, keeping its first bytes; the
// master pointer stays the same. False (ErrOutOfMemory shown) when it fails.
bool ResizeHandle(Handle handle, int32_t newSize);
// A plain block without master pointer; freed with FreeBlock.
void* AllocBlock(int32_t size);
void FreeBlock(void*& block);

// Shows ErrOutOfMemory and leaves it in ErrorCode: the common answer to a failed
// allocation.
void ReportOutOfMemory();

// While above 0, each allocation through these helpers fails and counts it down,
// so that the out-of-memory paths of the callers can be exercised.
extern int32_t SimulatedAllocationFailures;
bool TakeSimulatedAllocationFailure();

// Allocates a model record; nullptr (after ReportOutOfMemory) when memory runs out.
template <class T, class... A>
T* NewRecord(A&&... args) {
    T* record = nullptr;
    if (!TakeSimulatedAllocationFailure()) {
        try {
            record = new (std::nothrow) T(std::forward<A>(args)...);
        } catch (const std::bad_alloc&) {
            // A member of the record could not get its memory.
            record = nullptr;
        }
    }
    if (!record) ReportOutOfMemory();
    return record;
}

// Frees a record made by NewRecord and clears the pointer.
template <class T>
void FreeRecord(T*& record) {
    delete record;
    record = nullptr;
}

// Sizes a work array to size value-initialised elements; false (after
// ReportOutOfMemory) when memory runs out.
template <class T>
bool AllocateArray(std::vector<T>& array, std::size_t size) {
    if (TakeSimulatedAllocationFailure()) {
        ReportOutOfMemory();
        return false;
    }
    try {
        array.assign(size, T{});
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return false;
    }
    return true;
}

}  // namespace qel
