// What eliminating a sparse square matrix would cost, told from its pattern alone and
// in time proportional to its entries: the pattern's graph (rows and columns paired by
// position) laid out in breadth-first levels from a far node, the levels eliminated in
// turn as a band. A chain or a band stays at a few entries a row whatever the order
// of its rows; a grid or a mesh has levels as wide as its side, and fills in with any
// order that takes its rows one after another.
#pragma once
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

}  // namespace qel
