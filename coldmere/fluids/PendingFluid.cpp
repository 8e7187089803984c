/*
 * Fills in the row's number and texts, then refuses each property equation by throwing. Inherited
 * operations built on these equations, such as HDewT through PDewT, therefore stop at the first
 * one they reach. Throwing also keeps the base class's iterations from calculating with ErrorValue
 * as though it were a real pressure or volume.
 */
#include "coldmere/fluids/PendingFluid.h"

namespace coldmere {

TPendingFluid::TPendingFluid(int32_t number, const TCatalogueRow& row) {
    FInternalNumber = number;
    FRNumber = row.RNumber;
    FFormula = row.Formula;
    FChemicalName = row.ChemicalName;
    FCategory = row.Category;
    // Both citations get the placeholder text, since no equations or correlations are held here to
    // cite.
    RefTerText = NotAvailableText;
    RefFysText = NotAvailableText;
    // No constants either: asking for one is an error, not a zero.
    FTck = FTMin = FTMax = FPck = FPMax = FVck = FRMol = ErrorValue;
}

double TPendingFluid::PDewT(double) { throw TDataNotAvailable(); }
double TPendingFluid::DPDewDT(double) { throw TDataNotAvailable(); }
double TPendingFluid::PTV(uint8_t, double, double) { throw TDataNotAvailable(); }
double TPendingFluid::HGTV(uint8_t, double, double) { throw TDataNotAvailable(); }
double TPendingFluid::SGTV(uint8_t, double, double) { throw TDataNotAvailable(); }
double TPendingFluid::VISG(double, double) { throw TDataNotAvailable(); }
double TPendingFluid::TCONG(double, double) { throw TDataNotAvailable(); }
double TPendingFluid::VBubT(double) { throw TDataNotAvailable(); }
double TPendingFluid::VISBub(double) { throw TDataNotAvailable(); }
double TPendingFluid::TCONBub(double) { throw TDataNotAvailable(); }

}  // namespace coldmere
