// Prints the record's field table, one field a line: name, offset, size and
// kind. The fuzz seed generator's own list is checked against it.
#include <cstdio>

#include "record_fields.h"

int main()
{
    for (const RecordField& f : kRecordFields) {
        const char* szKind = "text";
        switch (f.eKind) {
        case FIELD_TRANSFER_TYPE:
            szKind = "transfer-type";
            break;
        case FIELD_NUMBER:
            szKind = "number";
            break;
        case FIELD_FLAG:
            szKind = "flag";
            break;
        case FIELD_DIR_MODE:
            szKind = "dir-mode";
            break;
        case FIELD_TEXT:
            break;
        }
        std::printf("%s %zu %zu %s\n", f.szName, f.uOffset, f.uSize, szKind);
    }
    return 0;
}
