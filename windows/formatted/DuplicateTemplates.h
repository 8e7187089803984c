// The template of a DUPLICATE block's statement, as the Formatted Equations window
// draws it: the statement's text as written, with the loop index in it (X[i] = 2*i),
// compiled once more only for its code, where it stands (the main program, a MODULE,
// a FUNCTION or a PROCEDURE): no record chained to the model, no entry in its lists
// of used or solved variables, no local left in a routine, no routine run, no name
// written back into the Equations text, its solution left as it was.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "core/model/ModelRecords.h"

namespace qel {

// The templates of one drawing pass, freed with it.
class TDuplicateTemplates {
public:
    TDuplicateTemplates() = default;
    ~TDuplicateTemplates();
    TDuplicateTemplates(const TDuplicateTemplates&) = delete;
    TDuplicateTemplates& operator=(const TDuplicateTemplates&) = delete;

    // The records of the statement's template, in the order the compiler makes them
    // for one copy: one for an equation or a statement, one per output for a CALL.
    // routine: the FUNCTION or PROCEDURE whose statement it is, 0 for the current
    // module's. Made at its first request; nullptr when it does not compile (the
    // window then shows the statement's first copy). The error state is left as it was.
    const std::vector<TEquationRecord*>* For(const std::string& statement, int32_t routine);
    // The template of a MODULE's CALL from the main program: its links (instance
    // parameter = argument as written), inputs first, chained by Next; the last one
    // carries the call. lastLink: the first copy's last link, in owner's chain.
    // nullptr when they cannot be made.
    const std::vector<TEquationRecord*>* LinksFor(const std::string& statement, const TEquationRecord& lastLink,
                                                  const TModuleRecord& owner);

private:
    std::vector<TEquationRecord*> CompileAside(const std::string& statement, int32_t routine, bool instanceNames);

    std::map<std::string, std::vector<TEquationRecord*>> made_;
    // Per routine, what it had before the templates added their locals: its last
    // local (nullptr: none) and the length of its table of locals.
    struct TLocalsBefore {
        TParamRecord* Last = nullptr;
        std::size_t Count = 0;
    };
    std::map<TRoutineRecord*, TLocalsBefore> localsBefore_;
};

// The text of a statement between its positions in the Equations text, without its
// comments and line ends.
std::string StatementText(const std::string& text, int32_t start, int32_t end);

}  // namespace qel
