/*
 * Works out the X and Y names of a curve, each axis on its own, from the kind of table the curve
 * came from.
 */
#include "tables/fit/CurveFitSource.h"

#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"

namespace qel {

std::array<std::string, 2> FitAxisNames(const TCurveFitSource& source, std::size_t curve) {
    if (curve >= source.Curves.size()) return {"X", "Y"};
    const TFitCurveChoice& c = source.Curves[curve];
    std::array<std::string, 2> names;
    for (std::size_t axis = 0; axis < 2; ++axis) {
        if (c.TableKind == 1) {
            const TVariableRecord* v = VariableAt(CurrentModule, c.Source[axis]);
            // A variable that cannot be found leaves the plain axis letter.
            names[axis] = v ? v->Name : std::string(1, axis == 0 ? 'X' : 'Y');
        } else if (c.TableKind == 2 || c.TableKind == 3) {
            names[axis] = c.AxisNames[axis];
        } else if (axis < source.Texts.size()) {
            // The title up to its units, without blanks.
            for (char c : source.Texts[axis]) {
                if (c == '[') break;
                if (c != ' ') names[axis].push_back(c);
            }
        } else {
            names[axis] = std::string(1, axis == 0 ? 'X' : 'Y');
        }
    }
    return names;
}

}  // namespace qel
