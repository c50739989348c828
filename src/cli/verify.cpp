// The checks of "ftpcfg verify", in field order.
#include "verify.h"

#include <cstdio>
#include <cstring>

#include "record_fields.h"
#include "record_view.h"
#include "wording.h"

namespace {

// Texts the dialog never leaves empty.
const struct {
    // A field is matched to a rule by comparing its name with szField; szFinding is the message
    // pushed when that text is empty.
    const char* szField;
    const char* szFinding;
} kNeverEmpty[] = {
    {"szDebugUrl", "the server is empty"},
    {"szFtpUser", "the user name is empty"},
    {"szFtpPassword", "the password is empty"},
};

std::string TextOf(const FactoryConfig& s, const RecordField& f)
{
    return BoundedText(FieldBytes(s, f), f.uSize);
}

// What the field's kind allows: a known choice, a text that ends in its field.
void CheckKind(const FactoryConfig& s, const RecordField& f, std::vector<Finding>* pFindings)
{
    // llValue is read only for non-text kinds, and every check below also tests the kind.
    long long llValue = f.eKind == FIELD_TEXT ? 0 : FieldNumber(s, f);
    // An int offset lets -1 mark a finding that belongs to no field, as in VerifyImage.
    int iOffset = static_cast<int>(f.uOffset);
    if (f.eKind == FIELD_TRANSFER_TYPE && llValue != SELECT_SFTP && llValue != SELECT_FTP)
        pFindings->push_back(
            {iOffset, f.szName, "transfer type " + std::to_string(llValue) + " is neither 0 (SFTP) nor 1 (FTP)"});
    if (f.eKind == FIELD_DIR_MODE && llValue != FTP_DIR_ROOT && llValue != FTP_DIR_SPECIFY)
        pFindings->push_back(
            {iOffset, f.szName, "directory mode " + std::to_string(llValue) + " is neither 0 (root) nor 1 (specify)"});
    if (f.eKind == FIELD_TEXT && !IsFieldTerminated(FieldBytes(s, f), f.uSize))
        pFindings->push_back({iOffset, f.szName, "no NUL within its " + std::to_string(f.uSize) + " bytes"});
}

// What the dialog writes into the text beyond that.
void CheckContent(const FactoryConfig& s, const RecordField& f, std::vector<Finding>* pFindings)
{
    if (f.eKind != FIELD_TEXT)
        return;
    int iOffset = static_cast<int>(f.uOffset);
    std::string strText = TextOf(s, f);
    // An empty text is reported only for fields named in kNeverEmpty; other texts may be empty.
    for (const auto& rule : kNeverEmpty)
        if (std::strcmp(f.szName, rule.szField) == 0 && strText.empty())
            pFindings->push_back({iOffset, f.szName, rule.szFinding});
    // iFtpDirMode is read straight from the record. In root mode the directory must be exactly
    // "/", and in specify mode any directory passes.
    if (std::strcmp(f.szName, "szFtpDir") == 0 && s.iFtpDirMode == FTP_DIR_ROOT && strText != "/")
        pFindings->push_back({iOffset, f.szName, "the directory is not \"/\" in root mode"});
    // szFtpServer must match the text of szDebugUrl exactly; an empty szDebugUrl is reported
    // separately.
    if (std::strcmp(f.szName, "szFtpServer") == 0 && strText != FieldText(s.szDebugUrl))
        pFindings->push_back({iOffset, f.szName, "differs from szDebugUrl"});
}

} // namespace

std::vector<Finding> VerifyConfig(const FactoryConfig& s)
{
    std::vector<Finding> a;
    // The kind checks run before the content checks for each field, so findings come grouped per
    // field in record order. An empty result means no findings.
    for (const RecordField& f : kRecordFields) {
        CheckKind(s, f, &a);
        CheckContent(s, f, &a);
    }
    return a;
}

std::vector<Finding> VerifyImage(const void* pData, size_t uSize)
{
    FactoryConfig sConfig;
    // A wrong size yields one finding with offset -1 and field "file". For example, 300 bytes
    // gives "the file is 300 bytes, not " followed by the record size.
    if (!DecodeImage(pData, uSize, &sConfig))
        return {{-1, "file",
                 "the file is " + Counted(uSize, "byte", "bytes") + ", not " + std::to_string(CONFIG_RECORD_SIZE)}};
    return VerifyConfig(sConfig);
}

std::string RenderFindings(const std::vector<Finding>& aFindings)
{
    std::string strOut = "Offset  Field          Finding\n";
    for (const Finding& f : aFindings) {
        char szHead[48];
        // A negative offset prints "-" in the same six columns, so the rows stay aligned.
        if (f.iOffset < 0)
            std::snprintf(szHead, sizeof szHead, "%6s  %-14s ", "-", f.strField.c_str());
        else
            std::snprintf(szHead, sizeof szHead, "%6d  %-14s ", f.iOffset, f.strField.c_str());
        strOut += szHead + f.strMessage + "\n";
    }
    return strOut;
}
