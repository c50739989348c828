// Reading the record's fields through the field table.
#include "record_fields.h"

const RecordField* FindRecordField(const char* szName)
{
    for (const RecordField& f : kRecordFields)
        if (std::strcmp(f.szName, szName) == 0)
            return &f;
    return nullptr;
}

long long FieldNumber(const FactoryConfig& sConfig, const RecordField& sField)
{
    const char* p = FieldBytes(sConfig, sField);
    switch (sField.uSize) {
    case 1: {
        uint8_t by;
        std::memcpy(&by, p, 1);
        return by;
    }
    case 2: {
        uint16_t uw;
        std::memcpy(&uw, p, 2); // the record's memory image is little-endian
        return uw;
    }
    default: {
        int32_t i;
        std::memcpy(&i, p, 4);
        return i;
    }
    }
}
