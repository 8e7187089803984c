/*
 * Turns a numeric opcode, and for two opcodes a sub-code, into one virtual call on the property
 * object. A matched case returns straight from the switch, and an unmatched code falls through to
 * the common end, which clears called.
 */
#include "core/functions/PropertyOperations.h"

#include "core/functions/CodeLayout.h"

namespace qel {

Extended CallPropertyOperation(TFluidObject& object, int32_t opcode, int32_t subCode, const TPropertyInputs& inputs,
                               bool& called) {
    // Set before the switch so that each matched case can return directly. It tells only that an
    // operation ran, not that it succeeded: SurfaceTension may set ErrorCode and called is still
    // true.
    called = true;
    switch (opcode) {
        case OpcodeTemperature: return object.Temperature(inputs);
        case OpcodePressure: return object.Pressure(inputs);
        case OpcodeEnthalpy: return object.Enthalpy(inputs);
        case OpcodeIntEnergy: return object.IntEnergy(inputs);
        case OpcodeEntropy: return object.Entropy(inputs);
        case OpcodeVolume: return object.Volume(inputs);
        case OpcodeQuality: return object.Quality(inputs);
        case OpcodeTransport:
            switch (subCode) {
                case SubSpecHeat: return object.SpecHeat(inputs);
                case SubViscosity: return object.Viscosity(inputs);
                case SubConductivity: return object.Conductivity(inputs);
                case SubPrandtl: return object.Prandtl(inputs);
                case SubIsentropicIndex: return object.IsentropicIndex(inputs);
                case SubSurfaceTension: return object.SurfaceTension(inputs);
                case SubVolExpCoef: return object.VolExpCoef(inputs);
                // This leaves the inner switch only; the break after it leads on to the end, where
                // called becomes false.
                default: break;
            }
            break;
        // These operations take no inputs, so the contents of inputs do not matter here.
        case OpcodeSubstanceOnly:
            switch (subCode) {
                case SubMolarMass: return object.MolarMass();
                case SubTCrit: return object.TCrit();
                case SubPCrit: return object.PCrit();
                case SubVCrit: return object.VCrit();
                case SubIsIdealGas: return object.IsIdealGas();
                default: break;
            }
            break;
        case OpcodeWetBulb: return object.WetBulb(inputs);
        case OpcodeDewPoint: return object.DewPoint(inputs);
        case OpcodeHumRat: return object.HumRat(inputs);
        case OpcodeRelHum: return object.RelHum(inputs);
        // Density has no operation of its own: a volume of 0.5 gives 2. The braces keep volume
        // local, since later labels may not jump past its initialisation.
        case OpcodeDensity: {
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
