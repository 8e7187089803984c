#include "core/functions/PropertyOperations.h"

namespace qel {

Extended CallPropertyOperation(TFluidObject& object, int32_t opcode, int32_t subCode, const TPropertyInputs& inputs,
                               bool& called) {
    called = true;
    switch (opcode) {
        case 209: return object.Temperature(inputs);
        case 210: return object.Pressure(inputs);
        case 211: return object.Enthalpy(inputs);
        case 212: return object.IntEnergy(inputs);
        case 213: return object.Entropy(inputs);
        case 214: return object.Volume(inputs);
        case 215: return object.Quality(inputs);
        case 216:
            switch (subCode) {
                case 1: return object.SpecHeat(inputs);
                case 2: return object.Viscosity(inputs);
                case 3: return object.Conductivity(inputs);
                case 4: return object.Prandtl(inputs);
                case 5: return object.IsentropicIndex(inputs);
                case 6: return object.SurfaceTension(inputs);
                case 7: return object.VolExpCoef(inputs);
                default: break;
            }
            break;
        case 217:
            switch (subCode) {
                case 1: return object.MolarMass();
                case 2: return object.TCrit();
                case 3: return object.PCrit();
                case 4: return object.VCrit();
                case 5: return object.IsIdealGas();
                default: break;
            }
            break;
        case 219: return object.WetBulb(inputs);
        case 220: return object.DewPoint(inputs);
        case 221: return object.HumRat(inputs);
        case 222: return object.RelHum(inputs);
        case 223: {
            // A volume of 0 gives the division fault the evaluator reports.
            const Extended volume = object.Volume(inputs);
            return 1 / volume;
        }
        default: break;
    }
    called = false;
    return 0;
}

}  // namespace qel
