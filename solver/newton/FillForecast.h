// What eliminating a sparse square matrix would cost, told from its pattern alone and
// in time proportional to its entries: the pattern's graph (rows and columns paired by
// position) laid out in breadth-first levels from a far node, the levels eliminated in
// turn as a band. A chain or a band stays at a few entries a row whatever the order
// of its rows; a grid or a mesh has levels as wide as its side, and fills in with any
// order that takes its rows one after another.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qel {

// The pattern of n nodes 0..n-1: node j's neighbours are index[start[j]] ..
// index[start[j + 1] - 1] (the rows of column j) and the columns whose rows hold j; it
// need not be symmetric. Nodes whose row and column hold a great share of the others
// (a sum over every unknown) are left out, as any elimination leaves them to the end.
// Returns the entries a band elimination level by level would walk: the sum over the
// levels of the level's width times the square of its width and the next one's, the
// count stopping once it reaches limit. May throw std::bad_alloc.
double BandEliminationWork(int32_t n, const std::vector<int32_t>& start, const std::vector<int32_t>& index,
                           double limit);

// The last block whose pattern was found to stay sparse, with the size of the entry
// store its factorisation left (a factorisation only adds entries, its fill-in): the
// Newton steps of a block meet it again with the store at that size, so the same
// lists, and need not judge the pattern anew. Another block's fill-in changes the size.
class TKeptSparseBlock {
public:
    bool Holds(const void* module, int32_t first, int32_t last, std::size_t entries) const {
        return module_ == module && first_ == first && last_ == last && entries_ == entries;
    }
    void Keep(const void* module, int32_t first, int32_t last, std::size_t entries) {
        module_ = module;
        first_ = first;
        last_ = last;
        entries_ = entries;
    }
    void Forget() { module_ = nullptr; }

private:
    const void* module_ = nullptr;
    int32_t first_ = 0, last_ = 0;
    std::size_t entries_ = 0;
};

}  // namespace qel
