// Times Enthalpy(Steam, T=, P=) inside equations beside the property object alone:
// a model of N explicit assignments h_i = Enthalpy(Steam, T=t_i, P=p_i), with t_i
// and p_i set by equations of their own, over the states of bench_steam_bench
// (liquid, wet and superheated, so that no call finds the previous state cached).
// Prints calls per second of the object alone, of the Solve less its compile, and
// of the whole Solve, and how many times the equations evaluated each call (best of
// 3 each).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include "bench/BenchTimer.h"
#include "bench/BenchSession.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "platform/HeadlessPlatform.h"
#include "properties/basic/steam/SteamFluid.h"
#include "shell/HeadlessSession.h"
#include "solver/eval/Interpreter.h"
#include "solver/newton/Residuals.h"
#include "solver/SolverHookup.h"
#include "windows/EquationTextBuffer.h"

namespace {

using namespace qel;

constexpr int kCalls = 3000;  // three variables each, within the 10,000 a model holds
constexpr int kRounds = 3;

// The states of bench_steam_bench: T from 20 C to 600 C, P from 10 kPa to 20 MPa.
Extended TemperatureOf(int i) { return 20 + (i % 580); }
Extended PressureOf(int i) { return 10 + (i * 7919 % 19990); }

std::string GenerateText() {
    std::string text = "$UNITS SI C kPa\r\n";
    for (int i = 0; i < kCalls; ++i) {
        const std::string n = std::to_string(i);
        text += "t" + n + " = " + std::to_string(static_cast<int>(TemperatureOf(i))) + "\r\n";
        text += "p" + n + " = " + std::to_string(static_cast<int>(PressureOf(i))) + "\r\n";
        text += "h" + n + " = Enthalpy(Steam, T=t" + n + ", P=p" + n + ")\r\n";
    }
    return text;
}

long evaluations = 0;
Extended CountingResidual(TEquationRecord* equation, int32_t routine) {
    ++evaluations;
    return EvaluateEquation(equation, routine);
}

double Seconds(double a, double b) { return b - a; }

// The object alone, as an equation's call reaches it, in the model's units.
double ObjectSeconds(TSteamNBSFluid& steam, Extended& checksum) {
    UnitSettings.UnitSystem = 0;           // SI
    UnitSettings.AbsoluteTemperature = 0;  // C
    UnitSettings.PressureUnit = 0;         // kPa
    steam.NumInputs = 2;
    steam.InputKinds = {piTemperature, piPressure, 0};
    const double t0 = BenchCpuSeconds();
    for (int i = 0; i < kCalls; ++i) {
        ErrorCode = 0;
        checksum += steam.Enthalpy({TemperatureOf(i), PressureOf(i), 0});
    }
    return Seconds(t0, BenchCpuSeconds());
}

double CompileSeconds(EquationTextBuffer& editor, const std::string& text, TCompileIntent intent) {
    // A fresh model, so that no equation keeps the code and solved state of the last run.
    ResetModel();
    editor.SetText(text);
    InstallSolverHooks();
    ClearErrorState();
    const double t0 = BenchCpuSeconds();
    CompileEquations(editor.Text(), TCompileOptions{.Intent = intent, .SetUpIntegralTable = true});
    return Seconds(t0, BenchCpuSeconds());
}

bool Failed(const char* what) {
    if (ErrorCode <= 0) return false;
    std::fprintf(stderr, "steam_equations_bench: %s: error %d: %s\n", what, ErrorCode,
                 (ErrorCode == ErrComposedText ? MessageText : LoadMessageText(ErrorCode)).c_str());
    return true;
}

}  // namespace

int main() {
    platform::HeadlessPlatform headless;
    HeadlessSession session;
    if (!StartBenchSession(headless, session, "steam_equations_bench")) return 1;
    EquationTextBuffer& editor = session.Editor();
    const std::string text = GenerateText();
    ResidualFunction = CountingResidual;

    double object = 1E30, compile = 1E30, solve = 1E30;
    long solveEvaluations = 0;
    Extended objectSum = 0;
    for (int round = 0; round < kRounds; ++round) {
        compile = std::min(compile, CompileSeconds(editor, text, TCompileIntent::CompileOnly));
        if (Failed("compile")) return 1;
        evaluations = 0;
        solve = std::min(solve, CompileSeconds(editor, text, TCompileIntent::Solve));
        if (Failed("solve")) return 1;
        solveEvaluations = evaluations;
        std::unique_ptr<TSteamNBSFluid> steam(TSteamNBSFluid::InitSteamNBSFluid());
        objectSum = 0;
        object = std::min(object, ObjectSeconds(*steam, objectSum));
    }

    // The model's values against the object's.
    Extended modelSum = 0;
    for (int i = 0; i < kCalls; ++i) {
        const int32_t index = FindVariable("h" + std::to_string(i));
        if (index > 0) modelSum += MainModule->Variables[static_cast<std::size_t>(index)]->Value;
    }
    const double solveOnly = std::max(solve - compile, 1E-9);
    std::printf("steam_equations_bench: %d equations h = Enthalpy(Steam, T=t, P=p) (best of %d runs)\n", kCalls,
                kRounds);
    std::printf("  property object alone         %9.0f calls/s\n", kCalls / object);
    std::printf("  in equations, Solve less compile %6.0f calls/s (%.2f times the object's time)\n",
                kCalls / solveOnly, solveOnly / object);
    std::printf("  in equations, whole Solve     %9.0f calls/s (compile %.3f s, Solve %.3f s)\n", kCalls / solve,
                compile, solve);
    constexpr double kGoal = 35000;
    std::printf("  goal: at least %.0f calls/s in equations, Solve less compile: %s\n", kGoal,
                kCalls / solveOnly >= kGoal ? "met" : "NOT MET");
    std::printf("  equation evaluations of the solve: %ld (%.2f per property equation)\n", solveEvaluations,
                static_cast<double>(solveEvaluations) / kCalls);
    std::printf("  sum of h: model %.6Lf, object %.6Lf\n", static_cast<long double>(modelSum),
                static_cast<long double>(objectSum));
    return 0;
}
