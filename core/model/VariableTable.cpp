#include "core/model/VariableTable.h"
#include "core/model/ArrayFirstElements.h"
#include "core/text/TextCase.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/Subscripts.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/base/ModelEvents.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"

namespace qel {

namespace {

constexpr std::size_t kListSlots = MaxVariablesPerModule + 1;  // 1-based lists

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string NameToLower(const std::string& name) {
    std::string out = name;
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

// The work arrays a module's table needs; the model store allocates them, this
// only makes sure a record made elsewhere can be used safely.
void EnsureTables(TModuleRecord& m) {
    if (m.NameHash.size() < static_cast<std::size_t>(NameHashSlots) + 1) m.NameHash.resize(NameHashSlots + 1, 0);
    if (m.Variables.size() < kListSlots) m.Variables.resize(kListSlots, nullptr);
    if (m.UsedList.size() < kListSlots) m.UsedList.resize(kListSlots, 0);
    if (m.SolveList.size() < kListSlots) m.SolveList.resize(kListSlots, 0);
}

bool IsStringName(const std::string& name) {
    if (!name.empty() && name.back() == '$') return true;
    return name.find("$[") != std::string::npos;
}

// The defaults of the first letter; names that do not begin with a letter (those
// made by the CALL compiler begin with "@") get the program's plain defaults.
const TVarDefaults& DefaultsFor(const std::string& name) {
    static const TVarDefaults plain{};
    if (name.empty()) return plain;
    char c = AsciiUpper(name[0]);
    if (c < 'A' || c > 'Z') return plain;
    return VarDefaults[static_cast<std::size_t>(c - 'A')];
}

TRoutineRecord* OpenRoutine() {
    if (CurrentRoutine < 1 || CurrentRoutine > RoutineTableSize) return nullptr;
    return RoutineTable[CurrentRoutine];
}

}  // namespace

const TVarDefaults& DefaultsForName(const std::string& name) { return DefaultsFor(name); }


std::string NameToUpper(const std::string& name) { return UpperCaseAscii(name); }

namespace {

// The name hash and the probes read a name in any case as its ASCII capitals, where
// they stand: the compiler looks up every operand, and a copy in capitals for each
// would cost more than the look-up.
int32_t HashStart(std::string_view name) {
    // FNV-1a over every character, then mixed, so that names differing anywhere (the
    // elements X[1] .. X[9000] of one array too) start their probes apart.
    const std::size_t len = std::min(name.size(), MaxNameLength);
    uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < len; ++i) {
        h ^= static_cast<unsigned char>(AsciiUpper(name[i]));
        h *= 16777619u;
    }
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return static_cast<int32_t>(h % static_cast<uint32_t>(NameHashSlots)) + 1;
}

}  // namespace

int32_t NameHashStart(const std::string& upperName) { return HashStart(upperName); }

namespace {

// Linear probing: from the name's start slot to the slot holding the name, or to the
// first empty slot (the first deleted one passed is reused, so deletions do not
// lengthen later probes).
int32_t ProbeNameSlot(const TModuleRecord& m, std::string_view name) {
    int32_t slot = HashStart(name);
    int32_t firstDeleted = 0;
    // At most one full turn: a table whose free slots were all used up by renames
    // still ends the probe, at the first deleted slot.
    for (int32_t step = 0; step < NameHashSlots; ++step) {
        const int16_t entry = m.NameHash[slot];
        if (entry == 0) return firstDeleted ? firstDeleted : slot;
        if (entry < 0) {
            if (!firstDeleted) firstDeleted = slot;
        } else if (const TVariableRecord* v = VariableAt(m, entry); v && SameAsciiCapitals(v->UpperName, name)) {
            return slot;
        }
        slot = slot % NameHashSlots + 1;
    }
    return firstDeleted;
}

}  // namespace

int32_t FindNameSlot(const std::string& upperName) {
    TModuleRecord* m = CurrentModule;
    if (!m) return 0;
    EnsureTables(*m);
    return ProbeNameSlot(*m, std::string_view(upperName).substr(0, MaxNameLength));
}

namespace {

// The variable of a name (any case), 0 when absent; slot is where the probe ended:
// the name's slot, or the one it is to be entered in.
int32_t FindVariableSlot(TModuleRecord& m, const std::string& name, int32_t& slot) {
    EnsureTables(m);
    slot = ProbeNameSlot(m, name);
    const int32_t index = slot > 0 ? std::max<int32_t>(m.NameHash[slot], 0) : 0;
    if (m.Index > 0 && SameAsciiCapitals(m.UpperName, name)) SetError(ErrOwnNameUsed);
    return index;
}

}  // namespace

int32_t FindVariable(const std::string& name) {
    TModuleRecord* m = CurrentModule;
    if (!m || name.empty()) return 0;
    // No variable has a longer name, and cutting it could find a different one.
    if (name.size() > MaxNameLength) return 0;
    int32_t slot = 0;
    return FindVariableSlot(*m, name, slot);
}

int32_t FindVariableIn(TModuleRecord* module, const std::string& name) {
    TCurrentModuleScope current(module);
    return FindVariable(name);
}

void CopyArrayUnits(const std::string& name) {
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    TVariableRecord* added = VariableAt(*m, m->NumVariables);
    const std::size_t bracket = name.find('[');
    if (!added || bracket == std::string::npos) return;
    const std::string base = NameToUpper(name.substr(0, bracket));
    const TVariableRecord* v = VariableAt(*m, FirstArrayElement(*m, base, m->NumVariables - 1));
    if (v && !v->UnitsFromComment) {
        added->Units = v->Units;
        added->UnitsPending = 0;
    }
}

namespace {

// Appends the variable; freeSlot is the slot of the name hash that a probe for the
// name has just found free (0: find it here), so a new name is probed once.
int32_t AddVariableAt(const std::string& name, int32_t freeSlot) {
    TModuleRecord* m = CurrentModule;
    if (!m) return 0;
    EnsureTables(*m);
    const int32_t limit = std::min<int32_t>(MaxVariables, MaxVariablesPerModule);
    if (m->NumVariables + 1 > limit) {
        m->NumVariables = static_cast<int16_t>(limit);
        SetMessageParam(1, std::to_string(limit));
        SetError(ErrTooManyVariables);
        return 0;
    }
    TVariableRecord* v = NewRecord<TVariableRecord>();
    if (!v) return 0;
    const int32_t index = m->NumVariables + 1;
    m->Variables[index] = v;
    m->NumVariables = static_cast<int16_t>(index);

    v->Name = CutCopy(name, MaxNameLength);
    v->IsString = IsStringName(v->Name) ? 1 : 0;
    const TVarDefaults& d = DefaultsFor(v->Name);
    v->Guess = d.Guess;
    v->Lower = d.Lower;
    v->Upper = d.Upper;
    v->Format = d.Format;
    v->Units = CutCopy(d.Units, MaxNameLength);
    v->Value = BlankValue;
    v->GuessVar = v->LowerVar = v->UpperVar = 0;
    v->Listed = 1;
    if (CurrentCompile().IncludeFileCompiling || v->Format.Kind == 2) {
        v->Listed = 0;
        v->Format.Kind = FormatAutomatic;
    }
    if (v->IsString) {
        v->Format = TNumberFormat{FormatString, 0};
        v->Guess = 1;
        v->Value = 1;
    }
    v->SolvePos = 0;
    v->ArrayIndex = ArrayIndexUnknown;
    v->UpperName = NameToUpper(v->Name);

    const int32_t slot = freeSlot > 0 ? freeSlot : FindNameSlot(v->UpperName);
    if (!v->IsString && !v->Name.empty() && v->Name.back() == ']') CopyArrayUnits(v->Name);
    if (slot > 0) m->NameHash[slot] = static_cast<int16_t>(index);

    v->InRow = 0;
    v->BlockNumber = 0;
    v->Word118 = 0;
    v->FirstBlock = v->LastBlock = 0;
    v->UnitsPending = 0;
    v->MainVar = 0;
    v->Rect = CurrentCompile().InitialVarRect;
    v->Uncertainty = BlankValue;
    v->UncertaintyRelative = 0;
    v->Flag = 0;
    v->MeasuredOrder = -32760;
    v->Word2 = 0;
    v->ComplexPart = 0;
    v->Partner = 0;

    // A MODULE's variable starts from what the main program knows of the same name.
    if (MainModule && m != MainModule) {
        const int32_t mainIndex = FindVariableIn(MainModule, v->Name);
        if (const TVariableRecord* mv = VariableAt(*MainModule, mainIndex)) {
            v->Guess = mv->Guess;
            v->Lower = mv->Lower;
            v->Upper = mv->Upper;
            v->Units = mv->Units;
            v->UnitsPending = 0;
        }
    }
    return index;
}

}  // namespace

int32_t AddVariable(const std::string& name) { return AddVariableAt(name, 0); }

void RegisterVariableUse(int32_t index, const std::string& name) {
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    TVariableRecord* v = VariableAt(*m, index);
    if (!v) return;
    if (CurrentCompile().CompileWithoutReuse) {
        if (!name.empty()) v->Name = CutCopy(name, MaxNameLength);
        return;
    }
    if (v->SolvePos != 0) return;
    EnsureTables(*m);
    if (m->NumSolve < 0) m->NumSolve = 0;
    if (m->NumUsed < 0) m->NumUsed = 0;
    if (static_cast<std::size_t>(m->NumSolve) + 1 >= m->SolveList.size() ||
        static_cast<std::size_t>(m->NumUsed) + 1 >= m->UsedList.size())
        return;
    m->SolveList[++m->NumSolve] = static_cast<int16_t>(index);
    v->SolvePos = m->NumSolve;
    if (!name.empty()) v->Name = CutCopy(name, MaxNameLength);
    m->UsedList[++m->NumUsed] = static_cast<int16_t>(index);
}

int32_t FindOrAddVariable(const std::string& name, int32_t textPos) {
    TCompileContext& compile = CurrentCompile();
    // A longer name would be cut and could merge with another variable.
    if (name.size() > MaxNameLength) {
        SetError(ErrNameTooLong);
        return 0;
    }
    TModuleRecord* m = CurrentModule;
    if (!m) return 0;
    int32_t slot = 0;
    int32_t index = name.empty() ? 0 : FindVariableSlot(*m, name, slot);
    if (ErrorCode != 0) return index;
    if (index == 0) {
        index = AddVariableAt(name, slot);
        if (ErrorCode != 0 || index == 0) return 0;
        RegisterVariableUse(index, name);
    } else {
        RegisterVariableUse(index, name);
        if (Preferences.UniformVariableCase) {
            if (const TVariableRecord* v = VariableAt(*m, index)) {
                AdjustNameCase(name, v->Name, textPos, NameKindVariable);
            }
        }
    }
    if (compile.CurrentEquation && ErrorCode == 0) {
        if (compile.CurrentEquation->FirstVariable == 0) {
            compile.CurrentEquation->FirstVariable = index;
        } else if (index != compile.CurrentEquation->FirstVariable) {
            const TVariableRecord* v = VariableAt(*m, index);
            if (v && v->SolvePos >= 0) compile.CurrentEquation->SingleUnknown = 0;
        }
    }
    return index;
}

int32_t FindOrAddLocal(const std::string& name, int32_t textPos) {
    TRoutineRecord* r = OpenRoutine();
    if (!r) return 0;
    if (name.size() > MaxNameLength) {
        SetError(ErrNameTooLong);
        return 0;
    }
    const std::string key = NameToUpper(name);
    TParamRecord* last = nullptr;
    int32_t count = 0;
    for (TParamRecord* p = r->Params; p; p = p->Next) {
        if (p->UpperName == key) {
            const bool ownName = p == r->Params;
            if (ownName && r->NumOutputs > 0) {
                SetError(ErrOwnNameUsed);
                return 0;
            }
            AdjustNameCase(name, p->Name, textPos, ownName ? NameKindFunction : NameKindVariable);
            return p->Number;
        }
        last = p;
        ++count;
    }
    TParamRecord* added = NewRecord<TParamRecord>();
    if (!added) return 0;
    added->Name = name;
    added->UpperName = key;
    added->Value = 0;
    added->Number = count;
    added->ValueState = 0;
    const std::size_t bracket = name.find('[');
    const std::string base = name.substr(0, bracket);
    added->IsString = (!base.empty() && base.back() == '$') ? 1 : 0;
    added->Next = nullptr;
    if (last) {
        last->Next = added;
    } else {
        r->Params = added;
    }
    return count;
}

void CheckVariableName(std::string& name) {
    if (name.empty()) return;
    const unsigned char first = static_cast<unsigned char>(AsciiUpper(name[0]));
    if (first < '@' || first > 'Z') {
        SetError(ErrIllegalName);
        return;
    }
    std::size_t i = 0;
    while (i < name.size()) {
        const char c = name[i];
        if (CharacterSets().Operators.find(c) != std::string::npos || c == '{' || c == '}' || c == '"') {
            SetError(ErrIllegalName);
            return;
        }
        if (c == '[') {
            int32_t position = static_cast<int32_t>(i) + 1;
            uint8_t nameSeen = 0;
            const int32_t result = CheckSubscript(name, position, nameSeen);
            ErrorCode = result;
            if (result != 0) {
                MessageText = LoadMessageText(result);
                return;
            }
            i = position > 0 ? static_cast<std::size_t>(position) : i + 1;
            continue;
        }
        ++i;
    }
    if (name.size() > MaxNameLength) SetError(ErrNameTooLong);
}

void RenameVariable(int32_t index, const std::string& newName) {
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    TVariableRecord* v = VariableAt(*m, index);
    if (!v) return;
    EnsureTables(*m);
    TModelEventArgs renamed;
    renamed.Event = ModelEvent::VariableRenamed;
    renamed.Argument = index;
    renamed.Module = m;
    renamed.OldName = v->Name;
    const int32_t oldSlot = FindNameSlot(v->UpperName);
    if (oldSlot > 0 && m->NameHash[oldSlot] == index) m->NameHash[oldSlot] = DeletedNameSlot;
    ForgetArrayFirstElements(m);
    v->Name = CutCopy(newName, MaxNameLength);
    v->UpperName = NameToUpper(v->Name);
    v->IsString = IsStringName(v->Name) ? 1 : 0;
    const int32_t slot = FindNameSlot(v->UpperName);
    // Another variable that already holds the name keeps its entry.
    if (slot > 0 && m->NameHash[slot] <= 0) m->NameHash[slot] = static_cast<int16_t>(index);
    renamed.NewName = v->Name;
    RaiseModelEvent(renamed);
}

void AdjustNameCase(const std::string& typed, const std::string& stored, int32_t textPos, int32_t kind) {
    if (LoadingFile) return;
    std::string toWrite;
    auto byPreference = [&](uint8_t preference) -> bool {
        if (preference == 1) {
            toWrite = NameToLower(stored);
        } else if (preference == 2) {
            toWrite = NameToUpper(stored);
        } else {
            return false;
        }
        return true;
    };
    if (kind == NameKindFunction) {
        if (!byPreference(Preferences.FunctionNameCase)) return;
    } else if (kind == NameKindKeyword) {
        if (!byPreference(Preferences.KeywordCase)) return;
    } else if (kind == NameKindVariable) {
        if (!Preferences.UniformVariableCase) return;
        toWrite = stored;
    } else {
        toWrite = stored;
    }
    if (typed == stored || typed == toWrite || typed.empty()) return;

    EquationWindowServices& editor = EquationWindow();
    if (!editor.Exists()) return;
    const int32_t pos = std::max(textPos - 4, 0);
    const int32_t line = editor.LineFromPosition(pos + 2);
    if (line < 0) return;
    std::string text = editor.LineText(line);
    const int32_t column = std::max(pos - editor.LineStartPosition(line), 0);
    const std::size_t found = text.find(typed, static_cast<std::size_t>(column));
    if (found == std::string::npos) return;
    text.replace(found, typed.size(), toWrite);
    editor.SetLineText(line, text);
}

bool IsWholeWordAt(const std::string& word, const std::string& text, int32_t position,
                   const std::string& delimiters) {
    if (position < 1 || word.empty()) return false;
    const std::size_t start = static_cast<std::size_t>(position) - 1;  // 0-based first character
    if (start > text.size()) return false;
    const bool before = start == 0 || delimiters.find(text[start - 1]) != std::string::npos;
    const std::size_t after = start + word.size();  // 0-based character after the word
    const bool afterOk = after >= text.size() || delimiters.find(text[after]) != std::string::npos;
    return before && afterOk;
}

}  // namespace qel
