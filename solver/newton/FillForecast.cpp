#include "solver/newton/FillForecast.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// The pattern both ways: node j's links are the rows of column j, then the columns
// of row j (repeats and all: a breadth-first search passes over them).
struct TLinks {
    std::vector<int32_t> columnStart, rowStart, columnOf;
    const std::vector<int32_t>& start;
    const std::vector<int32_t>& index;
    std::vector<uint8_t> dense;
};

void Link(int32_t n, TLinks& links) {
    const auto at = [](int32_t k) { return static_cast<std::size_t>(k); };
    const auto size = at(n);
    links.rowStart.assign(size + 1, 0);
    for (int32_t j = 0; j < n; ++j)
        for (int32_t t = links.start[at(j)]; t < links.start[at(j) + 1]; ++t)
            if (const int32_t i = links.index[at(t)]; i >= 0 && i < n) ++links.rowStart[at(i) + 1];
    for (std::size_t k = 0; k < size; ++k) links.rowStart[k + 1] += links.rowStart[k];
    links.columnOf.resize(at(links.rowStart[size]));
    std::vector<int32_t> fill(links.rowStart.begin(), links.rowStart.end() - 1);
    for (int32_t j = 0; j < n; ++j)
        for (int32_t t = links.start[at(j)]; t < links.start[at(j) + 1]; ++t)
            if (const int32_t i = links.index[at(t)]; i >= 0 && i < n) links.columnOf[at(fill[at(i)]++)] = j;
    // A node whose row and column together hold twice the minimum-degree order's
    // bound for a dense node is left out as that order leaves such a node out.
    const double denseFrom = 2 * std::max(16.0, 10 * std::sqrt(static_cast<double>(n)));
    links.dense.assign(size, 0);
    for (int32_t j = 0; j < n; ++j)
        links.dense[at(j)] = (links.start[at(j) + 1] - links.start[at(j)]) +
                                     (links.rowStart[at(j) + 1] - links.rowStart[at(j)]) >=
                             denseFrom;
}

class TLevelLayout {
public:
    TLevelLayout(int32_t n, const TLinks& links) : n_(n), links_(links), seen_(static_cast<std::size_t>(n), 0) {
        queue_.reserve(static_cast<std::size_t>(n));
    }

    // Adds each level's part to work, level by level from root, until work reaches
    // limit; root's part of the graph is reached then, or work is at its limit.
    void Sweep(int32_t root, double& work, double limit) {
        queue_.clear();
        queue_.push_back(root);
        seen_[static_cast<std::size_t>(root)] = 1;
        std::size_t levelBegin = 0;
        double width = 1;
        while (levelBegin < queue_.size() && work < limit) {
            const std::size_t levelEnd = queue_.size();
            for (std::size_t q = levelBegin; q < levelEnd; ++q) {
                const int32_t j = queue_[q];
                Visit(links_.index.data(), links_.start[static_cast<std::size_t>(j)],
                      links_.start[static_cast<std::size_t>(j) + 1]);
                Visit(links_.columnOf.data(), links_.rowStart[static_cast<std::size_t>(j)],
                      links_.rowStart[static_cast<std::size_t>(j) + 1]);
            }
            const double next = static_cast<double>(queue_.size() - levelEnd);
            work += width * (width + next) * (width + next);
            width = next;
            levelBegin = levelEnd;
        }
    }
    bool Reached(int32_t j) const { return seen_[static_cast<std::size_t>(j)] != 0; }

private:
    void Visit(const int32_t* nodes, int32_t from, int32_t to) {
        for (int32_t t = from; t < to; ++t)
            if (const int32_t i = nodes[t]; i >= 0 && i < n_ && !seen_[static_cast<std::size_t>(i)] &&
                                            !links_.dense[static_cast<std::size_t>(i)]) {
                seen_[static_cast<std::size_t>(i)] = 1;
                queue_.push_back(i);
            }
    }

    const int32_t n_;
    const TLinks& links_;
    std::vector<uint8_t> seen_;
    std::vector<int32_t> queue_;
};

}  // namespace

double BandEliminationWork(int32_t n, const std::vector<int32_t>& start, const std::vector<int32_t>& index,
                           double limit) {
    if (n <= 0) return 0;
    TLinks links{{}, {}, {}, start, index, {}};
    Link(n, links);
    TLevelLayout layout(n, links);
    const auto linksOf = [&](int32_t j) {
        return start[static_cast<std::size_t>(j) + 1] - start[static_cast<std::size_t>(j)] +
               links.rowStart[static_cast<std::size_t>(j) + 1] - links.rowStart[static_cast<std::size_t>(j)];
    };
    // Each part of the graph from a node with the fewest links (the corner of a grid,
    // the end of a chain: far from most), the first part from the fewest of all.
    int32_t fewest = 0;
    for (int32_t j = 1; j < n; ++j)
        if (linksOf(j) < linksOf(fewest)) fewest = j;
    double work = 0;
    for (int32_t next = 0, root = fewest; root < n && work < limit; root = next) {
        if (!links.dense[static_cast<std::size_t>(root)]) layout.Sweep(root, work, limit);
        while (next < n && (layout.Reached(next) || links.dense[static_cast<std::size_t>(next)])) ++next;
        if (root == next) ++next;
    }
    return work;
}

}  // namespace qel
