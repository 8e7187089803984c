/*
 * Builds the flat coefficient record of a built-in data set. It starts from zeros, takes the
 * shared published set when the lookup finds one, and then writes the data set's own element list
 * on top, so an element given in both places ends with the list's value.
 */
#include "properties/fluids/kernel/martinhou/MartinHouCoefficientSets.h"

namespace qel::martinhou {

namespace {

// The shared set's fields at their elements of the record.
void PutSharedSet(const TMartinHouPublishedSet<long double>& s, TMartinHouCoefficients& record) {
    const auto put = [&](int element, long double value) { record[element] = static_cast<double>(value); };
    for (int i = 0; i < 7; ++i) put(1 + i, s.DL[i]);
    for (int i = 0; i < 6; ++i) put(8 + i, s.VP[i]);
    put(14, s.R);
    put(15, s.b);
    // A2, B2, C2, A3, B3, C3, ... A6, B6, C6.
    for (int t = 0; t < 5; ++t) {
        // Each term takes three neighbouring elements: t = 0 fills 16 to 18 and t = 4 fills 28 to
        // 30, just below k at 31. MartinHouTermsOf reads them back with a stride of 3.
        put(16 + 3 * t, s.A[t]);
        put(17 + 3 * t, s.B[t]);
        put(18 + 3 * t, s.C[t]);
    }
    put(31, s.k);
    put(32, s.Alpha);
    put(33, s.CPrime);
    for (int i = 0; i < 5; ++i) put(34 + i, s.Cv[i]);
    put(39, s.X);
    put(40, s.Y);
    // Element 41 is skipped here and stays zero unless the element list supplies it.
    put(42, s.TcR);
}

}  // namespace

TMartinHouCoefficients BuiltinMartinHouRecord(int dataSet) {
    TMartinHouCoefficients record{};
    if (const TMartinHouPublishedSet<long double>* shared = BuiltinSharedMartinHouSet(dataSet))
        PutSharedSet(*shared, record);
    const TMartinHouElementList list = BuiltinMartinHouElements(dataSet);
    for (std::size_t i = 0; i < list.count; ++i) record[list.elements[i].index] = static_cast<double>(list.elements[i].value);
    return record;
}

}  // namespace qel::martinhou
