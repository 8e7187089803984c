// A fill-reducing elimination order for a sparse square matrix: approximate minimum
// degree on the pattern of A + A^T. Eliminating the nodes in this order (pivots on
// the diagonal) fills the factors far less than the order of the rows does on the
// matrix of a grid or of any mesh-like system.
#pragma once
#include <cstdint>
#include <vector>

namespace qel {

// The pattern of n nodes 0..n-1: node j's neighbours are index[start[j]] ..
// index[start[j + 1] - 1] (the rows of column j, say); it need not be symmetric, and
// entries on the diagonal or repeated are ignored. Returns the nodes in the order of
// their elimination. May throw std::bad_alloc.
// With work given, it receives the multiplications of the factorisation in that order
// (the squares of the factor's column lengths, pivots on the diagonal): what tells a
// pattern that stays sparse from one that fills in whatever the order.
std::vector<int32_t> MinimumDegreeOrder(int32_t n, const std::vector<int32_t>& start,
                                        const std::vector<int32_t>& index, double* work = nullptr);

// The last order made and the pattern it was made for: the Newton steps of one block
// meet the same pattern again and again, and take the same order without making it
// anew (the order depends on the pattern alone, so the factors come out the same).
class TKeptFillOrder {
public:
    const std::vector<int32_t>& OrderFor(int32_t n, const std::vector<int32_t>& start,
                                         const std::vector<int32_t>& index, double& work);

private:
    int32_t n_ = -1;
    std::vector<int32_t> start_, index_, order_;
    double work_ = 0;
};

}  // namespace qel
