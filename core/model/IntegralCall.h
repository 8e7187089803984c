// One INTEGRAL reference of an equation: made by the compiler when it meets the
// call, chained from TEquationRecord.IntegralCalls and freed with the equation's
// compiled code. The compiler fills the identity fields (Id, Variable, Column,
// TableBased, Controls); the integral run time keeps its working values here.
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/Types.h"
#include "core/functions/CodeLayout.h"

namespace qel {

// A reference at one point of its integration: where a step taken back returns to,
// and a point the curvature of the integrand is judged from. Steps -1: no such point.
struct TIntegralPoint {
    Extended X = 0;
    Extended F = 0;
    Extended Integral = 0;
    int32_t Steps = -1;
};

struct TIntegralCall {
    int32_t Id = 0;               // FirstIntegralCallId, +1 for each further reference
    int32_t Variable = 0;         // index of the integration variable
    int32_t Column = 0;           // Parametric-table column (table-based form)
    void* ColumnRef = nullptr;    // the Parametric-table column record (table-based form)
    Extended FPrev = 0;           // integrand at the start of the step
    Extended FCur = 0;            // integrand at the current point
    Extended Dt = 0;              // width of the current step
    Extended Integral = 0;        // accumulated up to the start of the current step
    TIntegralCall* Next = nullptr;
    uint8_t TableBased = 0;       // 1: integrates over the runs of the Parametric table
    uint8_t Controls = 0;         // 1: no step of its own, the settings' steps apply
    int32_t Entry = 0;            // 1..6: its TIntegralEntry
    int32_t Steps = 0;            // completed steps
    Extended StepError = 0;
    Extended IntegralBefore = 0;
    Extended FullIncrement = 0;
    Extended HalfIncrements = 0;
    int32_t SubStep = 0;          // 0 outside a step-size check, 1..3 inside one
    int32_t Seq = 0;              // position among the references of its variable
    int32_t Evaluations = 0;      // since the last completed step
    int32_t SinceCheck = 100;     // completed steps since the last check
    Extended TStart = 0;          // integration variable at the start of the step
    TIntegralPoint LastStart;     // the start of the last completed step
    TIntegralPoint StartBefore;   // the start of the step before it
    Extended EstimatedError = 0;  // the estimated errors of the steps kept, with their signs
    int32_t CoarseSteps = 0;      // steps that stood at the smallest step, still too coarse
    Extended LowerTaken = 0;      // the limits it gave at its last evaluation
    Extended UpperTaken = 0;
};

// A fresh reference (nullptr after the out-of-memory report).
TIntegralCall* InitIntegralCall();
// Frees a chain of references.
void DisposeIntegralCalls(TIntegralCall* first);
// The integration variables of a chain's references, in order (a re-used equation
// registers them again as the compile would have).
std::vector<int32_t> ListIntegrationVariables(const TIntegralCall* first);

}  // namespace qel
