// The coefficient records of the Reynolds-equation fluids, one per family, each
// field a group that is known or missing as a whole. A group that was never
// published for a fluid is missing: reading it raises TDataNotAvailable, so an
// operation that needs it answers "data not available" instead of computing
// with zeros.
#pragma once
#include "coldmere/CommonTypes.h"

namespace coldmere {

template <int N>
struct TCoefficientGroup {
    double Values[N];
    bool Known;
    // Coefficient i, 1 to N.
    double operator[](int i) const {
        if (!Known) throw TDataNotAvailable();
        return Values[i - 1];
    }
    // All N values.
    const double (&All() const)[N] {
        if (!Known) throw TDataNotAvailable();
        return Values;
    }
    // The one value of a single-value group.
    double Value() const { return (*this)[1]; }
};

// The eleven-constant Benedict-Webb-Rubin family; BWR holds A0, B0, C0, D0, E0,
// a, b, c, d, Alpha, Gamma in that order.
struct TReynoldsPTV2Fields {
    TCoefficientGroup<1> R;  // J/(kg K)
    TCoefficientGroup<11> BWR;
    TCoefficientGroup<8> VP;
    TCoefficientGroup<1> Tp;  // K
    TCoefficientGroup<6> DL;  // kg/m3
    TCoefficientGroup<6> CV;  // J/(kg K)
};

// The 19-term family.
struct TReynoldsPTV3Fields {
    TCoefficientGroup<19> A;
    TCoefficientGroup<1> Gamma;
    TCoefficientGroup<1> R;
    TCoefficientGroup<8> VP;
    TCoefficientGroup<1> Tp;
    TCoefficientGroup<6> DL;
    TCoefficientGroup<8> CV;
};

// The 32-term family.
struct TReynoldsPTV4Fields {
    TCoefficientGroup<32> G;
    TCoefficientGroup<1> Gamma;
    TCoefficientGroup<1> R;
    TCoefficientGroup<10> VP;
    TCoefficientGroup<6> DL;
    TCoefficientGroup<9> CV;
};

// Written from the data files (ReynoldsSets.cpp).
extern const TReynoldsPTV4Fields ReynoldsSetR728, ReynoldsSetR732, ReynoldsSetR50;
extern const TReynoldsPTV3Fields ReynoldsSetR744;
extern const TReynoldsPTV2Fields ReynoldsSetR170, ReynoldsSetR600, ReynoldsSetR600a;
// Fitted to the reference tables, their pressure equations included (no published rows).
extern const TReynoldsPTV3Fields ReynoldsSetR740, ReynoldsSetR1150;
extern const TReynoldsPTV4Fields ReynoldsSetR729;

}  // namespace coldmere
