#include "core/model/LookupFiles.h"

namespace qel {

TLookupFile* LookupFiles = nullptr;
std::string LookupFileName;

void FreeLookupColumns(TLookupFile* file) {
    if (!file) return;
    TLookupColumn* column = file->Columns;
    while (column) {
        TLookupColumn* next = column->Next;
        delete column;
        column = next;
    }
    file->Columns = nullptr;
}

void FreeLookupFile(TLookupFile* file) {
    if (!file) return;
    FreeLookupColumns(file);
    delete file;
}

}  // namespace qel
