#include "tables/TableWindowShow.h"

namespace qel {

std::function<void(int32_t kind)> ShowTableWindowHook;

void ShowTableWindow(int32_t kind) {
    if (ShowTableWindowHook) ShowTableWindowHook(kind);
}

}  // namespace qel
