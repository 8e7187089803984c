/*
 * Describes propene by data alone: the constructor stores its constants, T0 and coefficient
 * groups, and the inherited classes do the calculating.
 */
#include "coldmere/fluids/CRefrig1270.h"

namespace coldmere {

TRefrigR1270::TRefrigR1270() {
    // Some of these values recur in the groups below and must change with them. The critical
    // volume 0.004405286 m3/kg is the reciprocal of the first DL value, 226.9993 kg/m3, and the
    // molar mass 42.08 gives the R group: 8314 / 42.08 is about 197.6 J/(kg K).
    StoreConstants(CatalogueNumber<TRefrigR1270>(), {364.9, 88.15, 4613000, 20000000, 0.004405286,
                    42.08, 462211.463, 2559.323307,
                    "W. C. Reynolds, Thermodynamic Properties in SI: graphs, "
                    "tables and computational equations for forty substances, "
                    "Stanford University, 1979.",
                    NotAvailableText});
    // T0 is not among the stored constants, so it is set separately. The groups after it are
    // matched by position alone, and their order is that of this family's type, not the one R290
    // uses.
    T0 = 200;
    // The published row of R1270, as the family stores it.
    Fields = {
        {{0.7282876415, -691.5957872, 123272.1329, -53635984.03, 4704449163, -0.001144303984, 1.150332286, -63.58860432,
          1.072352773e-05, -0.00739684459, -1.210690018e-08, 1.405092248e-05, -4.328660394e-09, 66803.14909,
          39168849.68, -15033619770, -0.6299803992, 696.4578103, 64297.02784},
         true},                                                                                                 // A
        {{1.5e-05}, true},                                                                                      // Gamma
        {{197.578}, true},                                                                                      // R
        {{-6.2416097, 0.78213066, -1.9298461, 1.1630011, 4.7498495, -20.533619, 29.972723, -16.098289}, true},  // VP
        {{200}, true},                                                                                          // Tp
        {{226.9993, 381.89547, 451.2935, -1120.1552, 1549.7893, -658.10211}, true},                             // DL
        {{255.48377, 7.593849, -0.044360027, 0.00018453395, -3.6016319e-07, 3.3232608e-10, -1.180327e-13, 0},
         true},  // CV
    };
}

}  // namespace coldmere
