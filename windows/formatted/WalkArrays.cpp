// Arrays in the walk: list functions over array ranges, shown as the range again,
// and elements subscripted at run time.
#include "windows/formatted/EquationWalk.h"

namespace qel::formatwalk {

std::vector<TBoxList> Walk::JoinRanges(std::vector<TEntry> args, const TCallRecord* list) {
    // The compiler's record of the call keeps one item per element: an argument's
    // first element, then -1 for each further element of a range written there.
    const bool known = list && list->Items.size() == args.size();
    std::vector<TBoxList> shown;
    for (std::size_t i = 0; i < args.size();) {
        std::size_t j = i + 1;
        if (known)
            while (j < args.size() && list->Items[j] == -1) ++j;
        if (j - i >= 2) {
            TBoxList run = std::move(args[i].Boxes);
            JoinWithBox(s_, run, "..", 0, bgNone, std::move(args[j - 1].Boxes));
            WrapGroup(run);
            shown.push_back(std::move(run));
        } else {
            shown.push_back(std::move(args[i].Boxes));
        }
        i = j;
    }
    return shown;
}

bool Walk::ListFunction() {
    TEntry countEntry;
    if (!Pop(countEntry)) return false;
    const int32_t count = NumberOf(countEntry);
    if (count < 0 || static_cast<std::size_t>(count) + 1 > stack_.size()) return Fail(ErrSyntax);
    // The list calls' records stand in the order the code evaluates the calls.
    const TCallRecord* list = list_;
    if (list_) list_ = list_->Next;
    std::vector<TBoxList> args = JoinRanges(PopEntries(count), list);
    int32_t selector = 0;
    PopSelector(selector);
    static const char* const names[] = {"Min", "Max", "Average", "Sum"};
    if (selector < 1 || selector > 4) return Fail(ErrMissingOperator);
    Push(LayoutNamedArguments(s_, names[selector - 1], JoinArguments(s_, std::move(args)), 2 * s_.UnitX, false));
    return true;
}

bool Walk::ArrayElement() {
    TEntry countEntry;
    if (!Pop(countEntry)) return false;
    // The count takes the name and the indices.
    const int32_t count = NumberOf(countEntry);
    if (count < 2 || static_cast<std::size_t>(count) + 1 > stack_.size()) return Fail(ErrSyntax);
    std::vector<TBoxList> indices = PopLists(count - 1);
    TEntry name;
    int32_t selector = 0;
    if (!Pop(name) || !PopSelector(selector)) return false;
    Push(LayoutArrayElement(s_, std::move(name.Boxes), std::move(indices)));
    return true;
}

}  // namespace qel::formatwalk
