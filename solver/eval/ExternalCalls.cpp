#include "solver/eval/ExternalCalls.h"

#include <cfenv>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "core/base/Handles.h"
#include "core/errors/ErrorState.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/model/ExternalArgs.h"
#include "core/text/StringPool.h"
#include "solver/eval/Interpreter.h"

namespace qel {

namespace {

// A count or number taken from the stack; anything that is no sensible whole number
// gives -1.
int32_t Whole(Extended value) {
    if (!std::isfinite(value) || std::fabs(value) > 1E9L) return -1;
    return static_cast<int32_t>(std::llround(static_cast<double>(value)));
}

Extended& At(TEvaluationFrame& f, int32_t position) { return f.Values[static_cast<std::size_t>(position)]; }

// Runs a library routine with the caller's floating-point state kept: flags the
// library raises and handles itself are not the equation's faults, and a control
// word it changes does not outlive the call.
template <class Call>
void CallShielded(Call call) {
    std::fenv_t env;
    std::feholdexcept(&env);
    call();
    std::fesetenv(&env);
}

std::string PooledText(int32_t index) { return index > 0 ? GetPooledString(index) : std::string(); }

// The text argument as a length-prefixed string of at most 255 characters.
struct TShortText {
    unsigned char Bytes[QelTextBufferSize] = {};
    explicit TShortText(const std::string& text) {
        const std::size_t n = std::min<std::size_t>(text.size(), QelTextMaxLength);
        Bytes[0] = static_cast<unsigned char>(n);
        std::memcpy(Bytes + 1, text.data(), n);
    }
    std::string Text() const { return std::string(reinterpret_cast<const char*>(Bytes + 1), Bytes[0]); }
};

// The text a routine handed back, as an error message: empty when it left the
// caller's text as it was.
std::string ReturnedMessage(const std::string& returned, int32_t index, const std::string& given) {
    if (returned.empty() || returned[0] == '\0') return {};
    if (index > 0 && returned == given) return {};
    return returned;
}

void FailWithText(const std::string& text) {
    ErrorCode = ErrComposedText;
    MessageText = CutCopy(text);
}

// A returned text that a library marks as a warning: the value stands.
bool IsWarningText(const std::string& text) { return text.rfind(QelWarningPrefix, 0) == 0; }

// The warning stands with the solution's others; an error or an earlier warning
// keeps its place, as with the property models' range warnings.
void WarnWithText(const std::string& text) {
    if (ErrorCode != 0) return;
    ErrorCode = WarnComposed;
    MessageText = CutCopy(text.substr(std::char_traits<char>::length(QelWarningPrefix)));
}

// A list of new nodes holding values[0..n), first value first; nullptr for none.
TExternalArgNode* MakeValueList(const Extended* values, int32_t n) {
    TExternalArgNode* head = nullptr;
    TExternalArgNode** tail = &head;
    for (int32_t i = 0; i < n; ++i) {
        TExternalArgNode* node = NewRecord<TExternalArgNode>();
        if (!node) {
            FreeValueList(head);
            return nullptr;
        }
        node->Value = values[i];
        node->Next = nullptr;
        *tail = node;
        tail = &node->Next;
    }
    return head;
}

void RunExternalFunction(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(1)) return;
    const int32_t c = Whole(f.Top());  // the text index and the n inputs
    if (c < 1 || f.Count < c + 2) {
        SetError(ErrMissingOperator);
        return;
    }
    const int32_t n = c - 1;
    const int32_t numberPlace = f.Count - c - 1;
    TExternalFunction* record = FindExternalFunctionNumber(Whole(At(f, numberPlace)));
    if (!record || !record->EntryPoint) {
        SetError(ErrExternalNotFound);
        return;
    }
    if (f.CallCursor) f.CallCursor = f.CallCursor->Next;
    const int32_t index = Whole(At(f, numberPlace + 1));
    TExternalArgNode* inputs = MakeValueList(&At(f, numberPlace + 2), n);
    if (n > 0 && !inputs) return;  // out of memory, reported
    const std::string given = PooledText(index);
    TShortText text(given);
    Extended result = 0;
    CallShielded([&] { result = record->EntryPoint(text.Bytes, QelTextMaxLength, QelModeSolve, inputs); });
    FreeValueList(inputs);
    f.Count = numberPlace;
    const std::string message = ReturnedMessage(text.Text(), index, given);
    if (IsWarningText(message)) {
        WarnWithText(message);
    } else if (!message.empty()) {
        FailWithText(message);
        result = 0;
    }
    At(f, numberPlace) = result;
}

// The remembered call with this text, these inputs and m outputs, moved to the
// front; nullptr when there is none.
const TRememberedCall* Recall(TExternalProcedure& p, int32_t index, const Extended* values, int32_t n, int32_t m) {
    for (auto it = p.RememberedCalls.begin(); it != p.RememberedCalls.end(); ++it) {
        if (it->Text != index || static_cast<int32_t>(it->Outputs.size()) != m ||
            !std::equal(it->Inputs.begin(), it->Inputs.end(), values, values + n))
            continue;
        if (it != p.RememberedCalls.begin()) {
            TRememberedCall found = std::move(*it);
            p.RememberedCalls.erase(it);
            p.RememberedCalls.push_front(std::move(found));
        }
        return &p.RememberedCalls.front();
    }
    return nullptr;
}

void Remember(TExternalProcedure& p, int32_t index, const Extended* values, int32_t n,
              std::vector<Extended> outputs, const std::string& warning) {
    p.RememberedCalls.push_front({index, std::vector<Extended>(values, values + n), std::move(outputs), warning});
    if (p.RememberedCalls.size() > RememberedCallLimit) p.RememberedCalls.pop_back();
}

// Output k (1-based) of a call's outputs; 1 when there is no such output.
Extended OutputOf(const std::vector<Extended>& outputs, int32_t k) {
    return k >= 1 && k <= static_cast<int32_t>(outputs.size()) ? outputs[static_cast<std::size_t>(k - 1)] : 1;
}

// The procedure form. values: the n inputs; returns the value of output k.
Extended CallProcedureForm(TExternalProcedure& p, const Extended* values, int32_t n, int32_t m, int32_t k,
                           int32_t index) {
    if (const TRememberedCall* known = Recall(p, index, values, n, m)) {
        // A warning belongs to the outputs: each output statement that takes them gives it.
        if (!known->Warning.empty()) WarnWithText(known->Warning);
        return OutputOf(known->Outputs, k);
    }
    TExternalArgNode* inputs = MakeValueList(values, n);
    if (n > 0 && !inputs) return 1;
    std::vector<Extended> preset(static_cast<std::size_t>(m), FailureValue);
    TExternalArgNode* outputs = MakeValueList(preset.data(), m);
    if (m > 0 && !outputs) {
        FreeValueList(inputs);
        return 1;
    }
    const std::string given = PooledText(index);
    TShortText text(given);
    CallShielded([&] { p.EntryPoint(text.Bytes, QelTextMaxLength, QelModeSolve, inputs, outputs); });
    std::vector<Extended> results;
    for (const TExternalArgNode* node = outputs; node; node = node->Next) results.push_back(node->Value);
    FreeValueList(inputs);
    FreeValueList(outputs);
    const std::string message = ReturnedMessage(text.Text(), index, given);
    if (IsWarningText(message)) {
        WarnWithText(message);
    } else if (!message.empty()) {
        // Nothing of a failed call is kept: the next evaluation calls again.
        FailWithText(message);
        return 1;
    }
    const Extended result = OutputOf(results, k);
    Remember(p, index, values, n, std::move(results), IsWarningText(message) ? message : std::string());
    return result;
}

// The FORTRAN form: inputs and outputs as arrays of doubles, an error code back.
Extended CallFortranRoutine(TExternalProcedure& p, const Extended* values, int32_t n, int32_t m, int32_t k,
                            int32_t index) {
    if (n > QelFortranMaxValues || m > QelFortranMaxValues) {
        // The FORTRAN form takes 100 of each at most: a routine written for it has no room for more.
        SetError(ErrStackLimit);
        return 1;
    }
    if (!p.FortranEntry) {
        SetError(ErrExternalNotFound);
        return 1;
    }
    // The remembered calls answer a call made before; a failed call is never remembered.
    if (const TRememberedCall* known = Recall(p, index, values, n, m)) return OutputOf(known->Outputs, k);
    std::vector<double> inputs(static_cast<std::size_t>(std::max(n, 1)));
    for (int32_t i = 0; i < n; ++i) inputs[static_cast<std::size_t>(i)] = static_cast<double>(values[i]);
    std::vector<double> outputs(static_cast<std::size_t>(std::max(m, 1)), static_cast<double>(FailureValue));
    const std::string given = PooledText(index);
    char text[QelTextBufferSize] = {};
    std::memcpy(text, given.data(), std::min<std::size_t>(given.size(), QelTextMaxLength));
    int32_t errorCode = 0;
    int32_t numInputs = n;
    int32_t numOutputs = m;
    CallShielded([&] {
        p.FortranEntry(text, static_cast<int32_t>(std::strlen(text)), &errorCode, &numInputs, inputs.data(),
                       &numOutputs, outputs.data());
    });
    text[QelTextMaxLength] = '\0';
    if (errorCode != 0) {
        const std::string returned(text);
        if (returned.empty() || (index > 0 && returned == given)) {
            SetMessageParam(1, std::to_string(errorCode));
            SetMessageParam(2, p.UpperName);
            SetError(ErrExternalRoutineFailed);
        } else {
            FailWithText(returned);
        }
    } else {
        Remember(p, index, values, n, std::vector<Extended>(outputs.begin(), outputs.begin() + m), {});
    }
    return k >= 1 && k <= m ? static_cast<Extended>(outputs[static_cast<std::size_t>(k - 1)]) : 1;
}

void RunExternalProcedure(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(4)) return;
    const int32_t k = Whole(At(f, f.Count));
    const int32_t number = Whole(At(f, f.Count - 1));
    const int32_t m = Whole(At(f, f.Count - 2));
    const int32_t c = Whole(At(f, f.Count - 3));  // the text index and the n inputs
    if (c < 1 || m < 0 || f.Count < c + 3) {
        SetError(ErrMissingOperator);
        return;
    }
    TExternalProcedure* record = FindExternalProcedureNumber(number);
    if (!record) {
        SetError(ErrExternalNotFound);
        return;
    }
    const int32_t textPlace = f.Count - 3 - c;
    const int32_t n = c - 1;
    const int32_t index = Whole(At(f, textPlace));
    const Extended* values = &At(f, textPlace + 1);
    Extended result = 1;
    if (record->IsFortran) {
        result = CallFortranRoutine(*record, values, n, m, k, index);
    } else if (record->EntryPoint) {
        result = CallProcedureForm(*record, values, n, m, k, index);
    } else {
        SetError(ErrExternalNotFound);
        return;
    }
    f.Count = textPlace;
    At(f, textPlace) = result;
}

}  // namespace

void AddExternalCallHandlers(TOpcodeTable& table) {
    table[tkExternalProcedureOutput] = RunExternalProcedure;
    table[tkExternalFunction] = RunExternalFunction;
}

}  // namespace qel
