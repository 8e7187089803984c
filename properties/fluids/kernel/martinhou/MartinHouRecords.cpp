#include "properties/fluids/kernel/martinhou/MartinHouCoefficientSets.h"

namespace qel::martinhou {

TMartinHouCoefficients BuiltinMartinHouRecord(int dataSet) {
    TMartinHouCoefficients record{};
    const TMartinHouElementList list = BuiltinMartinHouElements(dataSet);
    for (std::size_t i = 0; i < list.count; ++i) record[list.elements[i].index] = static_cast<double>(list.elements[i].value);
    return record;
}

}  // namespace qel::martinhou
