#include "solver/newton/MinimumDegreeOrder.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// The elimination works on the quotient graph: an eliminated node becomes an element
// that stands for the clique its elimination made, so the graph never grows beyond
// the matrix's own pattern. A node's neighbours are its remaining node neighbours plus
// the nodes of its elements. Degrees are the usual approximation (the node's own
// neighbours, the new element, and what each older element adds beyond the new one),
// an upper bound that is exact in most steps and cheap to keep.
class MinimumDegreeElimination {
public:
    MinimumDegreeElimination(int32_t n, const std::vector<int32_t>& start, const std::vector<int32_t>& index);
    std::vector<int32_t> Run();
    double Work() const { return work_; }

private:
    enum : uint8_t { Node, Element, Absorbed };

    void Insert(int32_t i, int32_t degree);
    void Remove(int32_t i);
    int32_t PopLowest();
    void Eliminate(int32_t p, int32_t step);

    const int32_t n_;
    std::vector<std::vector<int32_t>> nodes_;     // a node's node neighbours; an element's nodes
    std::vector<std::vector<int32_t>> elements_;  // a node's elements
    std::vector<uint8_t> kind_;
    std::vector<int32_t> degree_;
    // Nodes by degree, doubly linked (-1 ends a list).
    std::vector<int32_t> head_, next_, prev_;
    int32_t lowest_ = 0;
    // mark_[i] == stamp_: i is in the element being made.
    std::vector<uint32_t> mark_;
    uint32_t stamp_ = 0;
    // outside_[e]: nodes of element e outside the new element, valid where seen_[e] == stamp_.
    std::vector<int32_t> outside_;
    std::vector<uint32_t> seen_;
    std::vector<int32_t> made_;
    // Nodes taken out of the graph as dense, in the order they come last.
    std::vector<int32_t> dense_;
    double work_ = 0;
};

MinimumDegreeElimination::MinimumDegreeElimination(int32_t n, const std::vector<int32_t>& start,
                                                   const std::vector<int32_t>& index)
    : n_(n), nodes_(n), elements_(n), kind_(n, Node), degree_(n, 0), head_(n + 1, -1), next_(n, -1), prev_(n, -1),
      mark_(n, 0), outside_(n, 0), seen_(n, 0) {
    // Counted first, so that each list is allocated once.
    std::vector<int32_t> links(static_cast<std::size_t>(n), 0);
    for (int32_t j = 0; j < n; ++j)
        for (int32_t t = start[j]; t < start[j + 1]; ++t)
            if (const int32_t i = index[t]; i != j && i >= 0 && i < n) {
                ++links[i];
                ++links[j];
            }
    // Room for a few elements too: most nodes meet that many before their own turn.
    constexpr std::size_t kElementsFirst = 4;
    for (int32_t i = 0; i < n; ++i) {
        nodes_[i].reserve(static_cast<std::size_t>(links[i]));
        elements_[i].reserve(kElementsFirst);
    }
    for (int32_t j = 0; j < n; ++j)
        for (int32_t t = start[j]; t < start[j + 1]; ++t) {
            const int32_t i = index[t];
            if (i == j || i < 0 || i >= n) continue;
            nodes_[i].push_back(j);
            nodes_[j].push_back(i);
        }
    for (auto& list : nodes_) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    // A node joined to a great share of the others (a sum over every unknown, a
    // pressure every branch shares) would be walked at each neighbour's elimination:
    // it leaves the graph and comes last, where it fills nothing it would not anyway.
    const auto denseFrom = static_cast<std::size_t>(std::max(16.0, 10 * std::sqrt(static_cast<double>(n))));
    for (int32_t i = 0; i < n; ++i)
        if (nodes_[i].size() >= denseFrom) {
            kind_[i] = Absorbed;
            dense_.push_back(i);
        }
    if (!dense_.empty()) {
        for (auto& list : nodes_)
            list.erase(std::remove_if(list.begin(), list.end(), [this](int32_t j) { return kind_[j] == Absorbed; }),
                       list.end());
        for (const int32_t i : dense_) std::vector<int32_t>().swap(nodes_[i]);
    }
    // Inserted last first: of equal degrees the lowest node comes first.
    for (int32_t i = n - 1; i >= 0; --i)
        if (kind_[i] == Node) Insert(i, static_cast<int32_t>(nodes_[i].size()));
}

void MinimumDegreeElimination::Insert(int32_t i, int32_t degree) {
    degree_[i] = degree;
    prev_[i] = -1;
    next_[i] = head_[degree];
    if (next_[i] >= 0) prev_[next_[i]] = i;
    head_[degree] = i;
    lowest_ = std::min(lowest_, degree);
}

void MinimumDegreeElimination::Remove(int32_t i) {
    if (prev_[i] >= 0)
        next_[prev_[i]] = next_[i];
    else
        head_[degree_[i]] = next_[i];
    if (next_[i] >= 0) prev_[next_[i]] = prev_[i];
    next_[i] = prev_[i] = -1;
}

int32_t MinimumDegreeElimination::PopLowest() {
    while (lowest_ <= n_ && head_[lowest_] < 0) ++lowest_;
    const int32_t p = head_[lowest_];
    Remove(p);
    return p;
}

void MinimumDegreeElimination::Eliminate(int32_t p, int32_t step) {
    if (++stamp_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0);
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    const uint32_t stamp = stamp_;
    kind_[p] = Element;
    mark_[p] = stamp;
    // The new element: p's node neighbours and the nodes of its elements, which it
    // absorbs (their cliques lie within the new one).
    made_.clear();
    for (const int32_t j : nodes_[p])
        if (kind_[j] == Node && mark_[j] != stamp) {
            mark_[j] = stamp;
            made_.push_back(j);
        }
    for (const int32_t e : elements_[p]) {
        if (kind_[e] != Element) continue;
        for (const int32_t j : nodes_[e])
            if (kind_[j] == Node && mark_[j] != stamp) {
                mark_[j] = stamp;
                made_.push_back(j);
            }
        kind_[e] = Absorbed;
        std::vector<int32_t>().swap(nodes_[e]);
    }
    std::vector<int32_t>().swap(elements_[p]);
    for (const int32_t i : made_) Remove(i);

    // Nodes of each older element outside the new one.
    for (const int32_t i : made_)
        for (const int32_t e : elements_[i]) {
            if (kind_[e] != Element) continue;
            if (seen_[e] != stamp) {
                seen_[e] = stamp;
                outside_[e] = static_cast<int32_t>(nodes_[e].size());
            }
            --outside_[e];
        }

    const int32_t made = static_cast<int32_t>(made_.size());
    // The dense nodes stand in every column's count, at most.
    const double column = static_cast<double>(made) + static_cast<double>(dense_.size());
    work_ += column * column;
    const int32_t left = n_ - static_cast<int32_t>(dense_.size()) - step - 1;  // nodes not yet eliminated
    for (const int32_t i : made_) {
        int32_t degree = made - 1;
        std::vector<int32_t>& elements = elements_[i];
        std::size_t kept = 0;
        for (const int32_t e : elements) {
            if (kind_[e] != Element) continue;
            if (outside_[e] == 0) {
                // Every node of e is in the new element: e adds nothing and goes.
                kind_[e] = Absorbed;
                std::vector<int32_t>().swap(nodes_[e]);
                continue;
            }
            degree += outside_[e];
            elements[kept++] = e;
        }
        elements.resize(kept);
        elements.push_back(p);
        // Node neighbours inside the new element are reached through it now.
        std::vector<int32_t>& neighbours = nodes_[i];
        kept = 0;
        for (const int32_t j : neighbours)
            if (kind_[j] == Node && mark_[j] != stamp) neighbours[kept++] = j;
        neighbours.resize(kept);
        degree += static_cast<int32_t>(kept);
        degree = std::min({degree, left - 1, degree_[i] + made - 1});
        Insert(i, std::max(degree, 0));
    }
    // The element keeps a copy in p's own list, no longer needed (its room mostly
    // suffices); made_ keeps its room for the next element.
    nodes_[p].assign(made_.begin(), made_.end());
}

std::vector<int32_t> MinimumDegreeElimination::Run() {
    std::vector<int32_t> order;
    order.reserve(static_cast<std::size_t>(n_));
    const int32_t sparse = n_ - static_cast<int32_t>(dense_.size());
    for (int32_t step = 0; step < sparse; ++step) {
        const int32_t p = PopLowest();
        order.push_back(p);
        Eliminate(p, step);
    }
    for (std::size_t k = 0; k < dense_.size(); ++k) {
        const double column = static_cast<double>(dense_.size() - k - 1);
        work_ += column * column;
        order.push_back(dense_[k]);
    }
    return order;
}

}  // namespace

std::vector<int32_t> MinimumDegreeOrder(int32_t n, const std::vector<int32_t>& start,
                                        const std::vector<int32_t>& index, double* work) {
    if (work) *work = 0;
    if (n <= 0) return {};
    MinimumDegreeElimination elimination(n, start, index);
    std::vector<int32_t> order = elimination.Run();
    if (work) *work = elimination.Work();
    return order;
}

const std::vector<int32_t>& TKeptFillOrder::OrderFor(int32_t n, const std::vector<int32_t>& start,
                                                     const std::vector<int32_t>& index, double& work) {
    if (n != n_ || start != start_ || index != index_) {
        n_ = -1;  // nothing kept should a step below throw
        order_ = MinimumDegreeOrder(n, start, index, &work_);
        start_ = start;
        index_ = index;
        n_ = n;
    }
    work = work_;
    return order_;
}

}  // namespace qel
