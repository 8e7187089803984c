// One line per catalogue row, in catalogue order. A fluid class of its own is
// entered by its factory in the last column (&MakeFluid<TRefrigR12>); a row
// without one stands as a pending fluid.
#include "coldmere/Catalogue.h"
#include "coldmere/NameCompare.h"
#include "coldmere/fluids/CRefrig11.h"
#include "coldmere/fluids/CRefrig1150.h"
#include "coldmere/fluids/CRefrig1270.h"
#include "coldmere/fluids/CRefrig134a.h"
#include "coldmere/fluids/CRefrig152a.h"
#include "coldmere/fluids/CRefrig170.h"
#include "coldmere/fluids/CRefrig290.h"
#include "coldmere/fluids/CRefrig50.h"
#include "coldmere/fluids/CRefrig600.h"
#include "coldmere/fluids/CRefrig600a.h"
#include "coldmere/fluids/CRefrig717.h"
#include "coldmere/fluids/CRefrig718.h"
#include "coldmere/fluids/CRefrig728.h"
#include "coldmere/fluids/CRefrig729.h"
#include "coldmere/fluids/CRefrig732.h"
#include "coldmere/fluids/CRefrig740.h"
#include "coldmere/fluids/CRefrig744.h"
#include "coldmere/fluids/CRefrig113.h"
#include "coldmere/fluids/CRefrig114.h"
#include "coldmere/fluids/CRefrig12.h"
#include "coldmere/fluids/CRefrig123.h"
#include "coldmere/fluids/CRefrig13.h"
#include "coldmere/fluids/CRefrig14.h"
#include "coldmere/fluids/CRefrig21.h"
#include "coldmere/fluids/CRefrig22.h"
#include "coldmere/fluids/CRefrig23.h"
#include "coldmere/fluids/CRefrig406A.h"
#include "coldmere/fluids/CRefrig401A.h"
#include "coldmere/fluids/CRefrig401B.h"
#include "coldmere/fluids/CRefrig401C.h"
#include "coldmere/fluids/CRefrig402A.h"
#include "coldmere/fluids/CRefrig402B.h"
#include "coldmere/fluids/CRefrig404A.h"
#include "coldmere/fluids/CRefrig407A.h"
#include "coldmere/fluids/CRefrig407B.h"
#include "coldmere/fluids/CRefrig407C.h"
#include "coldmere/fluids/CRefrig408A.h"
#include "coldmere/fluids/CRefrig409A.h"
#include "coldmere/fluids/CRefrig410A.h"
#include "coldmere/fluids/CRefrig410B.h"
#include "coldmere/fluids/CRefrig500.h"
#include "coldmere/fluids/CRefrig502.h"
#include "coldmere/fluids/CRefrig507.h"
#include "coldmere/fluids/CRefrig508A.h"
#include "coldmere/fluids/CRefrigC318.h"
#include "coldmere/fluids/PendingFluid.h"

namespace coldmere {

namespace {

// The position in this array is the catalogue number less one: R12 in Rows[0] is number 1, R134a
// in Rows[3] is number 4 and R50 in Rows[44] is number 45. A row put in the middle renumbers those
// after it, so a new fluid belongs at the end, together with a higher BuiltInFluidCount. Too many
// rows for the count do not compile. Too few do compile and leave zeroed rows at the end, whose
// null RNumber would then reach SameName in CatalogueSpelling.
const TCatalogueRow Rows[BuiltInFluidCount] = {
    {"R12", "CCl2F2", "Dichlorodifluoromethane", 3, &MakeFluid<TRefrigR12>},
    {"R22", "CHClF2", "Chlorodifluoromethane", 3, &MakeFluid<TRefrigR22>},
    {"R502", "R22/115 (48.8/51.2)", "R502", 22, &MakeFluid<TRefrigR502>},
    {"R134a", "CH2FCF3", "1,1,1,2-tetrafluoroethane", 3, &MakeFluid<TRefrigR134a>},
    {"R717", "NH3", "Ammonia", 9, &MakeFluid<TRefrigR717>},
    {"R11", "CCl3F", "Trichlorofluoromethane", 3, &MakeFluid<TRefrigR11>},
    {"R290", "CH3CH2CH3", "Propane", 9, &MakeFluid<TRefrigR290>},
    {"R600", "CH3CH2CH2CH3", "Butane", 9, &MakeFluid<TRefrigR600>},
    {"R600a", "CH(CH3)3", "2-methyl propane (isobutane)", 9, &MakeFluid<TRefrigR600a>},
    {"R152a", "CH3CHF2", "1,1-difluoroethane", 3, &MakeFluid<TRefrigR152a>},
    {"R744", "CO2", "Carbon dioxide", 9, &MakeFluid<TRefrigR744>},
    {"R401A", "R22/152a/124 (53/13/34)", "R401A", 38, &MakeFluid<TRefrigR401A>},
    {"R401B", "R22/152a/124 (61/11/28)", "R401B", 38, &MakeFluid<TRefrigR401B>},
    {"R401C", "R22/152a/124 (33/15/52)", "R401C", 38, &MakeFluid<TRefrigR401C>},
    {"R402A", "R125/290/22 (60/2/38)", "R402A", 38, &MakeFluid<TRefrigR402A>},
    {"R402B", "R125/290/22 (38/2/60)", "R402B", 38, &MakeFluid<TRefrigR402B>},
    {"R404A", "R125/143a/134a (44/52/4)", "R404A", 38, &MakeFluid<TRefrigR404A>},
    {"R407A", "R32/125/134a (20/40/40)", "R407A", 38, &MakeFluid<TRefrigR407A>},
    {"R407B", "R32/125/134a (10/70/20)", "R407B", 38, &MakeFluid<TRefrigR407B>},
    {"R407C", "R32/125/134a (23/25/52)", "R407C", 38, &MakeFluid<TRefrigR407C>},
    {"R410A", "R32/125 (50/50)", "R410A", 38, &MakeFluid<TRefrigR410A>},
    {"R410B", "R32/125 (45/55)", "R410B", 102, &MakeFluid<TRefrigR410B>},
    {"R718", "H2O", "Water", 9, &MakeFluid<TRefrigR718>},
    {"R23", "CHF3", "Trifluoromethane", 3, &MakeFluid<TRefrigR23>},
    {"R408A", "R22/143a/125 (47/46/7)", "R408A", 38, &MakeFluid<TRefrigR408A>},
    {"R409A", "R22/124/142b (60/25/15)", "R409A", 38, &MakeFluid<TRefrigR409A>},
    {"R508A", "R23/116 (39/61)", "R508A", 22, &MakeFluid<TRefrigR508A>},
    {"R406A", "R22/142b/600a (55/41/4)", "R406A", 102, &MakeFluid<TRefrigR406A>},
    {"R13", "CClF3", "Chlorotrifluoromethane", 3, &MakeFluid<TRefrigR13>},
    {"R14", "CF4", "Tetrafluoromethane", 3, &MakeFluid<TRefrigR14>},
    {"R21", "CHCl2F", "Dichlorofluoromethane", 3, &MakeFluid<TRefrigR21>},
    {"R113", "CCl2FCClF2", "Trichlorotrifluoroethane", 3, &MakeFluid<TRefrigR113>},
    {"R114", "CClF2CClF2", "Dichlorotetrafluoroethane", 3, &MakeFluid<TRefrigR114>},
    {"R500", "R12/152a (73.8/26.2)", "R500", 22, &MakeFluid<TRefrigR500>},
    {"RC318", "C4F8", "Octafluorocyclobutane", 3, &MakeFluid<TRefrigRC318>},
    {"R507", "R125/143a (50/50)", "R507", 22, &MakeFluid<TRefrigR507>},
    {"R123", "CHCl2CF3", "Dichlorotrifluoroethane", 3, &MakeFluid<TRefrigR123>},
    {"R1270", "CH3CH=CH2", "Propene (propylene)", 9, &MakeFluid<TRefrigR1270>},
    {"R1150", "CH2=CH2", "Ethene (ethylene)", 9, &MakeFluid<TRefrigR1150>},
    {"R170", "CH3CH3", "Ethane", 9, &MakeFluid<TRefrigR170>},
    {"R740", "A", "Argon", 9, &MakeFluid<TRefrigR740>},
    {"R728", "N2", "Nitrogen", 9, &MakeFluid<TRefrigR728>},
    {"R732", "O2", "Oxygen", 9, &MakeFluid<TRefrigR732>},
    {"R729", "N2/O2/A (76/23/1)", "Air", 108, &MakeFluid<TRefrigR729>},
    {"R50", "CH4", "Methane", 9, &MakeFluid<TRefrigR50>},
};

}  // namespace

// Turns the 1-based number into the 0-based index without a check, so the caller must keep to 1 to
// 45. The reference points into the static table and stays valid for the whole run.
const TCatalogueRow& BuiltInRow(int32_t number) { return Rows[number - 1]; }

// Identifies a fluid class by the address of its factory: MakeFluid makes one function per class,
// and the same address stands in the class's row. CatalogueNumber<TRefrigR22>() therefore arrives
// here with the pointer held in Rows[1] and gets 2.
int32_t CatalogueNumberOf(TRefrigerantFactory create) {
    // The lowest number wins if two rows share a factory. A null pointer would match the first
    // pending row, if the table had one.
    for (int32_t number = 1; number <= BuiltInFluidCount; ++number)
        if (Rows[number - 1].Create == create) return number;
    // 0 lies outside the catalogue's numbers, so it cannot be taken for a row. Test for it before
    // calling BuiltInRow, which would turn it into index -1.
    return 0;
}

// Compares the name with the RNumber of the rows in turn and leaves the other texts out of it:
// "r717" becomes "R717", but "Ammonia" comes back as it was given.
std::string CatalogueSpelling(const std::string& name) {
    for (const TCatalogueRow& row : Rows)
        if (SameName(row.RNumber, name)) return row.RNumber;
    // The result does not tell whether the name was found: an unknown "R999" comes back unchanged,
    // just as a correctly spelled "R12" does. A caller that needs to know must find out another
    // way.
    return name;
}

// Makes a separate object on each call and hands its ownership to the caller. The number goes
// through BuiltInRow, so the same range of 1 to 45 applies.
std::unique_ptr<TRefrigerant> CreateBuiltInFluid(int32_t number) {
    const TCatalogueRow& row = BuiltInRow(number);
    // The factory pointer alone decides between the two kinds of fluid. Entering a factory in a
    // row is enough to replace its pending fluid; nothing here needs to change.
    if (row.Create) return row.Create();
    // The pending fluid gets the number as well as the row, since a row does not hold its own
    // number. The row lies in the static table and so outlives the object.
    return std::make_unique<TPendingFluid>(number, row);
}

}  // namespace coldmere
