// The template of a DUPLICATE block's statement, as the Formatted Equations window
// draws it: the statement's text as written, with the loop index in it (X[i] = 2*i),
// compiled once more only for its code: no record chained to the model, no entry in
// its lists of used or solved variables, its solution left as it was.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include "core/model/ModelRecords.h"

namespace qel {

// The templates of one drawing pass, freed with it.
class TDuplicateTemplates {
public:
    TDuplicateTemplates() = default;
    ~TDuplicateTemplates();
    TDuplicateTemplates(const TDuplicateTemplates&) = delete;
    TDuplicateTemplates& operator=(const TDuplicateTemplates&) = delete;

    // The template of the statement text (of the main program or a MODULE, the one
    // current), made at its first request; nullptr when it does not compile (the
    // window then shows the statement's first copy). The error state is left as it
    // was.
    const TEquationRecord* For(const std::string& statement);

private:
    std::map<std::string, TEquationRecord*> made_;
};

// The text of a statement between its positions in the Equations text, without its
// comments and line ends.
std::string StatementText(const std::string& text, int32_t start, int32_t end);

}  // namespace qel
