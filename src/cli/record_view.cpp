// Rendering of a decoded record for "ftpcfg show", as text and as JSON.
#include "record_view.h"

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "config_codec.h"
#include "record_fields.h"
#include "text_codec.h"

// Any size other than CONFIG_RECORD_SIZE fails before the data is read. The decoding runs on a
// local copy, so the caller's buffer is never changed and *pConfig is written only after decoding.
bool DecodeImage(const void* pData, size_t uSize, FactoryConfig* pConfig)
{
    if (uSize != CONFIG_RECORD_SIZE)
        return false;
    unsigned char abyImage[CONFIG_RECORD_SIZE];
    std::memcpy(abyImage, pData, CONFIG_RECORD_SIZE);
    DecodeConfig(abyImage, CONFIG_RECORD_SIZE);
    std::memcpy(pConfig, abyImage, CONFIG_RECORD_SIZE);
    return true;
}

namespace {

// One text field taken apart: its value, whether a NUL ends it inside its
// width, and the bytes behind the NUL up to the last one that is not zero.
struct TextParts {
    std::string strValue;
    bool bTerminated;
    size_t uTailOffset; // record offset of the first byte behind the NUL
    std::string strTail;
};

TextParts SplitText(const FactoryConfig& sConfig, const RecordField& sField)
{
    const char* pField = FieldBytes(sConfig, sField);
    TextParts sParts;
    sParts.strValue = BoundedText(pField, sField.uSize);
    // A value shorter than the field's width means a NUL ended it inside the width. A value that
    // fills the whole width has no terminator.
    sParts.bTerminated = sParts.strValue.size() < sField.uSize;
    // For a field at offset 40 holding "abc", this gives 44. For an unterminated field it points
    // past the field, but it is only shown when a tail exists, and that needs a NUL.
    sParts.uTailOffset = sField.uOffset + sParts.strValue.size() + 1;
    if (sParts.bTerminated) {
        size_t uBegin = sParts.strValue.size() + 1;
        size_t uEnd = sField.uSize;
        // Zero bytes are trimmed from the end only, so zeros between other bytes stay. For
        // example, width 8 holding 61 62 63 00 00 78 00 00 gives the tail 00 78, and a rest that
        // is all zero gives an empty tail.
        while (uEnd > uBegin && pField[uEnd - 1] == '\0')
            --uEnd;
        sParts.strTail.assign(pField + uBegin, uEnd - uBegin);
    }
    return sParts;
}

// Each byte becomes two lowercase hex digits, with the separator placed only between bytes. With "
// ", the bytes 01 AB give "01 ab", and an empty input gives an empty string.
std::string Hex(const std::string& strBytes, const char* szSeparator)
{
    std::string strOut;
    char szByte[3];
    for (size_t i = 0; i < strBytes.size(); ++i) {
        if (i)
            strOut += szSeparator;
        // szByte holds exactly two digits and the terminator, which is enough because the byte is
        // cast to unsigned char first.
        std::snprintf(szByte, sizeof szByte, "%02x", static_cast<unsigned char>(strBytes[i]));
        strOut += szByte;
    }
    return strOut;
}

// The name of a transfer type or directory mode; nullptr for other values.
const char* ChoiceName(const RecordField& sField, long long llValue)
{
    if (sField.eKind == FIELD_TRANSFER_TYPE)
        return llValue == SELECT_SFTP ? "sftp" : llValue == SELECT_FTP ? "ftp" : nullptr;
    // Any field that is not a transfer type is judged as a directory mode, so callers must pass
    // only these two kinds.
    return llValue == FTP_DIR_ROOT ? "root" : llValue == FTP_DIR_SPECIFY ? "specify" : nullptr;
}

// A number field's value as show prints it, with its meaning where it has one.
std::string NumberText(const RecordField& sField, long long llValue)
{
    std::string strValue = std::to_string(llValue);
    switch (sField.eKind) {
    case FIELD_TRANSFER_TYPE: {
        const char* szName = ChoiceName(sField, llValue);
        return strValue + " (" + (szName ? szName : "unknown type") + ")";
    }
    case FIELD_DIR_MODE: {
        const char* szName = ChoiceName(sField, llValue);
        return strValue + " (" + (szName ? szName : "unknown mode") + ")";
    }
    case FIELD_FLAG:
        // Any non-zero value counts as on, not just 1.
        return strValue + (llValue ? " (on)" : " (off)");
    default:
        return strValue;
    }
}

// The offset is right-aligned in six columns and the name is padded to fourteen, which matches the
// heading "Offset  Field          Value". Offset 8 with "szFtpUser" gives "     8  szFtpUser
// " and then the value.
std::string Line(size_t uOffset, const char* szField, const std::string& strValue)
{
    char szHead[48];
    std::snprintf(szHead, sizeof szHead, "%6zu  %-14s ", uOffset, szField);
    return szHead + strValue + "\n";
}

} // namespace

std::string RenderConfigText(const FactoryConfig& sConfig, unsigned uCodepage, const std::string& strSource)
{
    std::string strOut = DisplayPath(strSource) + ": " + std::to_string(CONFIG_RECORD_SIZE)
                         + " bytes, texts in code page " + std::to_string(uCodepage) + "\n";
    strOut += "Offset  Field          Value\n";

    // Fields print in the order of kRecordFields. Only FIELD_TEXT goes through the text path;
    // every other kind is read as a number.
    for (const RecordField& sField : kRecordFields) {
        if (sField.eKind != FIELD_TEXT) {
            strOut += Line(sField.uOffset, sField.szName, NumberText(sField, FieldNumber(sConfig, sField)));
            continue;
        }
        TextParts sParts = SplitText(sConfig, sField);
        std::string strValue = "\"" + DisplayText(sParts.strValue, uCodepage) + "\"";
        if (!sParts.bTerminated)
            strValue += "  [no NUL within its " + std::to_string(sField.uSize) + " bytes]";
        strOut += Line(sField.uOffset, sField.szName, strValue);
        if (!sParts.strTail.empty())
            strOut += "                       behind the NUL, from offset " + std::to_string(sParts.uTailOffset) + ": "
                      + Hex(sParts.strTail, " ") + "\n";
    }
    return strOut;
}

std::string RenderConfigJson(const FactoryConfig& sConfig, unsigned uCodepage, const std::string& strSource)
{
    using nlohmann::ordered_json;
    // ordered_json keeps keys in insertion order, so the fields come out in record order, as in
    // the text view.
    ordered_json jRoot;
    jRoot["format"] = "ftpcfg-show";
    jRoot["version"] = 1;
    jRoot["source"] = strSource;
    jRoot["size"] = static_cast<int>(CONFIG_RECORD_SIZE);
    jRoot["codepage"] = uCodepage;

    auto number = [&](const RecordField& sField) {
        long long llValue = FieldNumber(sConfig, sField);
        ordered_json j;
        j["offset"] = sField.uOffset;
        j["value"] = llValue;
        // Unlike a flag, a choice field always carries "name", and it is null for an unknown
        // value, so readers find the key whether or not the value is known.
        if (sField.eKind == FIELD_TRANSFER_TYPE || sField.eKind == FIELD_DIR_MODE) {
            const char* szName = ChoiceName(sField, llValue);
            j["name"] = szName ? ordered_json(szName) : ordered_json(nullptr);
        }
        if (sField.eKind == FIELD_FLAG)
            j["on"] = llValue != 0;
        return j;
    };
    auto text = [&](const RecordField& sField) {
        TextParts sParts = SplitText(sConfig, sField);
        ordered_json j;
        j["offset"] = sField.uOffset;
        j["size"] = sField.uSize;
        std::string strUtf8;
        // Exact text only when every byte converts; the display form always.
        if (ToUtf8(sParts.strValue, uCodepage, &strUtf8))
            j["text"] = strUtf8;
        else
            j["text"] = nullptr;
        j["display"] = DisplayText(sParts.strValue, uCodepage);
        // This is the hex of the bytes before the NUL only, without separators; "tail" covers what
        // follows.
        j["hex"] = Hex(sParts.strValue, "");
        j["terminated"] = sParts.bTerminated;
        // The tail is null when no non-zero byte follows the NUL, and for unterminated fields.
        if (sParts.strTail.empty()) {
            j["tail"] = nullptr;
        } else {
            ordered_json jTail;
            jTail["offset"] = sParts.uTailOffset;
            jTail["hex"] = Hex(sParts.strTail, "");
            j["tail"] = jTail;
        }
        return j;
    };

    // Indexing creates the "fields" object, and each field is keyed by its name.
    ordered_json& jFields = jRoot["fields"];
    for (const RecordField& sField : kRecordFields)
        jFields[sField.szName] = sField.eKind == FIELD_TEXT ? text(sField) : number(sField);
    // Invalid UTF-8 cannot reach here (display and text are converted), but
    // the source path might be anything: replace rather than throw.
    return jRoot.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}
