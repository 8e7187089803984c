/*
 * Starts a session without a display and prints what it loaded, then either the chosen stored
 * model or the size of a named model file. The session must start before DescribeLoadedData is
 * called, because the description reads the global settings, tables and counts rather than the
 * session object. Messages and failures go to standard error and the report to standard output, so
 * the two can be redirected separately.
 */
#include "shell/StartupReport.h"

#include <cstdio>
#include <vector>
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/Settings.h"
#include "core/functions/Substances.h"
#include "core/units/UnitTable.h"
#include "shell/CommandLine.h"
#include "shell/HeadlessSession.h"
#include "shell/distributable/DistributableMode.h"
#include "core/base/RunState.h"
#include "core/settings/DistributableHeader.h"
#include "shell/MainWindowState.h"
#include "core/units/NamedConstants.h"
#include "platform/HeadlessPlatform.h"

namespace qel {

// Builds the unit list from switches whose meaning depends on the system: a set PressureUnit reads
// as atm in English units but as bar in SI. English units with a molar basis and the other
// switches off give "English, molar basis, F, psia, degrees".
std::string DescribeLoadedData() {
    const TUnitSettings& u = UnitSettings;
    std::string units = IsEnglishUnits(u) ? "English" : "SI";
    units += u.MolarBasis ? ", molar basis" : ", mass basis";
    if (IsEnglishUnits(u)) {
        units += u.AbsoluteTemperature ? ", R" : ", F";
        units += u.PressureUnit ? ", atm" : ", psia";
    } else {
        units += u.AbsoluteTemperature ? ", K" : ", C";
        units += u.PressureUnit ? ", bar" : ", kPa";
    }
    units += u.Radians ? ", radians" : ", degrees";
    std::string text;
    text += "Qel " + VersionString + "\n";
    text += "Program folder: " + ProgramDir + "\n";
    // A refused file is named as such: the settings shown are the built-in ones.
    text += "Defaults: " + (Distributable ? platform::Location().ProgramFile() : DefaultsFilePath()) + (DefaultsBlockRefused ? " refused, built-in settings" : "") + " (" +
            units + ")\n";
    text += "Units: " + std::to_string(UnitCount()) + (Distributable ? " from the program file" : " from UNITS.TXT") + "\n";
    text += "Constants: " + std::to_string(NamedConstants.size()) + " from Constants.txt\n";
    text += "Built-in functions: " + std::to_string(BuiltinFunctionCount) + ", property functions: " +
            std::to_string(PropertyFunctionCount) + "\n";
    text += "Substances: " + std::to_string(SubstanceCount) + "\n";
    return text;
}

int RunStartupReport(const char* modelFile) {
    // Boxes print on standard error and take their first button.
    static platform::HeadlessPlatform headless;  // stays installed until the program ends
    HeadlessSession session;
    if (!session.Start(headless.AsServices(), true)) return 1;  // the message has been printed
    ShowStartupMessages();
    std::fputs(DescribeLoadedData().c_str(), stdout);
    // A distributable program reports the stored model its argument ("/n") chooses.
    if (Distributable) {
        std::vector<std::string> args;
        if (modelFile) args.emplace_back(modelFile);
        // Without an argument the list is empty and GetModelLevel makes the choice. The model has
        // to be read before the caption and the editor text below are printed.
        if (!ReadDistributableModel(GetModelLevel(args))) return 1;
        std::printf("Distributable model %d of %d: %s\n", DistributableModel, DistributableHeader.ModelCount,
                    DistributableCaption().c_str());
        std::printf("Equations:\n%s", session.Editor().Text().c_str());
        std::fflush(stdout);
        return 0;
    }
    // A model that cannot be read changes only the exit status; the report above has already been
    // printed and stays valid.
    int status = 0;
    if (modelFile) {
        std::vector<uint8_t> text;
        // The file is read only to report its size; its text is not put into the session's editor.
        const TFileRead read = ReadFileWithLimit(modelFile, text);
        if (read == TFileRead::Read) {
            std::printf("Model %s: %zu characters\n", modelFile, text.size());
        } else {
            // Only the size limit gets its own message; every other failed read is reported as a
            // file that cannot be opened.
            if (read == TFileRead::TooLarge) std::fprintf(stderr, "%s\n", IOErrorText(IoFileTooLarge, modelFile).c_str());
            else std::fprintf(stderr, "Cannot open %s\n", modelFile);
            status = 1;
        }
    }
    std::fflush(stdout);
    return status;
}

}  // namespace qel
