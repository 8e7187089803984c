// Which integration runs inside which. An integral whose integrand depends on the
// variable of another integral, directly or through the equations solved before it,
// must be taken again through its whole range at every point of that other one: it
// is the inner one. The result of an integral no longer depends on its own variable.
// The order follows from the compiled code and the blocks of the structural
// analysis, never from the order in which the equations were written.
#pragma once
#include <cstdint>
#include <vector>

namespace qel {

// The order of the loops for CurrentModule, outer first, as entry numbers (the
// structural analysis done). Entries free to go in any order keep theirs. When two
// integrals would each have to run inside the other they cannot be nested:
// ErrIntegralsImproperlyNested and an empty order.
std::vector<int32_t> IntegrationOrder();

}  // namespace qel
