// The ftpcfg command line: four subcommands over the core's file format.
#include "cli_app.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "batch.h"
#include "config_store.h"
#include "csv_encoding.h"
#include "entries.h"
#include "entry_options.h"
#include "generate_messages.h"
#include "platform/password_input.h"
#include "platform/system.h"
#include "probe_command.h"
#include "record_view.h"
#include "store_text.h"
#include "text_codec.h"
#include "verify.h"
#include "wording.h"

#ifndef FTPCFG_VERSION
// The version printed by --version; "0" when the build defines no FTPCFG_VERSION.
#define FTPCFG_VERSION "0"
#endif

namespace {

// One set of fields for every subcommand: CLI11 binds each option straight into a field, so show
// and verify share strPath and codepage options share uCodepage. Only the fields of the subcommand
// that was parsed are read. strCsvEncoding stays text until batch runs and turns it into a
// CsvEncoding.
struct Options {
    std::string strPath;
    bool bJson = false;
    unsigned uCodepage = CODEPAGE_DEFAULT;
    EntryOptions sMake;
    std::string strOutFolder = ".";
    std::string strCsv, strOutDir, strCsvEncoding = "auto";
};

// A file image: up to one byte more than a record, and the file's full size.
struct Image {
    // At most CONFIG_RECORD_SIZE + 1 bytes, whatever the file's length.
    std::string strBytes;
    // The file's real size, used in messages, since strBytes stops one byte past a record.
    long long llSize = 0;
};

// Reads only the start of the file. On failure *pProblem gets a message naming the UTF-8 path,
// *pImage is left as it was, and false is returned.
bool ReadImage(const std::string& strNative, Image* pImage, std::string* pProblem)
{
    // One byte beyond a record, so a file longer than a record yields more bytes than a record
    // without being read whole.
    char achBuffer[CONFIG_RECORD_SIZE + 1];
    size_t uRead = 0;
    int64_t llSize = 0;
    StoreStatus eStatus = ReadFileStart(strNative.c_str(), achBuffer, sizeof achBuffer, &uRead, &llSize);
    if (eStatus != STORE_OK) {
        *pProblem = StoreFailureText("read", Utf8FromNativePath(strNative), eStatus);
        return false;
    }
    pImage->strBytes.assign(achBuffer, uRead);
    pImage->llSize = llSize;
    return true;
}

} // namespace

// PATH of show and verify: a file, or a folder holding CFG_FTP.bin.
bool ResolveConfigPath(const std::string& strUtf8, std::string* pNative, std::ostream& err, const char* szCommand)
{
    std::string strNative;
    if (!NativePathFromUtf8(strUtf8, &strNative)) {
        err << "ftpcfg " << szCommand << ": this system cannot name the path " << strUtf8 << "\n";
        return false;
    }
    *pNative = IsFolder(strNative) ? ConfigFilePath(strNative.c_str()) : strNative;
    return true;
}

namespace {

// Resolves then reads; either failure prints one line starting with "ftpcfg <command>:". *pNative
// is already set when the read fails.
bool LoadImage(const std::string& strUtf8, Image* pImage, std::string* pNative, std::ostream& err,
               const char* szCommand)
{
    if (!ResolveConfigPath(strUtf8, pNative, err, szCommand))
        return false;
    std::string strProblem;
    if (!ReadImage(*pNative, pImage, &strProblem)) {
        err << "ftpcfg " << szCommand << ": " << strProblem << "\n";
        return false;
    }
    return true;
}

} // namespace

// Show, make and batch call it before touching any file, so a bad --codepage fails first; verify
// renders no text and does not call it.
bool CheckCodepage(unsigned uCodepage, std::ostream& err)
{
    if (IsCodepageSupported(uCodepage))
        return true;
    err << "ftpcfg: code page " << uCodepage << " is not supported on this system\n";
    return false;
}

namespace {

int RunShow(const Options& o, std::ostream& out, std::ostream& err)
{
    if (!CheckCodepage(o.uCodepage, err))
        return EXIT_BAD_INPUT;
    Image sImage;
    std::string strNative;
    if (!LoadImage(o.strPath, &sImage, &strNative, err, "show"))
        return EXIT_BAD_INPUT;
    FactoryConfig sConfig;
    // DecodeImage sees at most one byte more than a record, so the message takes llSize, the full
    // size: a 3000-byte file is reported as 3000 bytes, not as the record size plus one.
    if (!DecodeImage(sImage.strBytes.data(), sImage.strBytes.size(), &sConfig)) {
        err << "ftpcfg show: " << Utf8FromNativePath(strNative) << " is "
            << Counted(static_cast<uint64_t>(sImage.llSize), "byte", "bytes") << ", not " << CONFIG_RECORD_SIZE
            << "; it is not a configuration file\n";
        return EXIT_BAD_INPUT;
    }
    std::string strSource = Utf8FromNativePath(strNative);
    // Both renderings decode the record's texts with the chosen code page and name the file by its
    // UTF-8 path.
    out << (o.bJson ? RenderConfigJson(sConfig, o.uCodepage, strSource)
                    : RenderConfigText(sConfig, o.uCodepage, strSource));
    return EXIT_DONE;
}

int RunVerify(const Options& o, std::ostream& out, std::ostream& err)
{
    Image sImage;
    std::string strNative;
    if (!LoadImage(o.strPath, &sImage, &strNative, err, "verify"))
        return EXIT_BAD_INPUT;
    std::vector<Finding> aFindings = VerifyImage(sImage.strBytes.data(), sImage.strBytes.size());
    // A first finding with a negative offset is about the whole file's size; VerifyImage only saw
    // the truncated bytes, so its message is rebuilt from the real size.
    if (!aFindings.empty() && aFindings[0].iOffset < 0)
        aFindings[0].strMessage = "the file is " + Counted(static_cast<uint64_t>(sImage.llSize), "byte", "bytes")
                                  + ", not " + std::to_string(CONFIG_RECORD_SIZE);
    std::string strSource = DisplayPath(Utf8FromNativePath(strNative));
    if (aFindings.empty()) {
        out << strSource << ": OK, it holds what the dialog writes\n";
        return EXIT_DONE;
    }
    out << strSource << ": " << aFindings.size() << (aFindings.size() == 1 ? " finding\n" : " findings\n")
        << RenderFindings(aFindings);
    // Exit 1: the file was read, but does not hold what the dialog writes.
    return EXIT_FINDINGS;
}

// Options is taken by value because FinishEntryOptions completes o.sMake in place, reading from in
// when it needs to.
int RunMake(Options o, std::istream& in, std::ostream& out, std::ostream& err)
{
    if (!CheckCodepage(o.uCodepage, err))
        return EXIT_BAD_INPUT;
    if (!FinishEntryOptions(&o.sMake, in, err, "make"))
        return EXIT_BAD_INPUT;
    std::string strFolder;
    if (!NativePathFromUtf8(o.strOutFolder, &strFolder)) {
        err << "ftpcfg make: this system cannot name the folder " << o.strOutFolder << "\n";
        return EXIT_BAD_INPUT;
    }
    std::string strPath = ConfigFilePath(strFolder.c_str());

    // Start from the file already there, as the dialog does: its reserved
    // bytes, URL 1 and the bytes behind each text's NUL carry over. Only a
    // file that is not there (or not a record at all) starts afresh: one
    // that cannot be read would lose what it carries if it were replaced.
    FactoryConfig sConfig = MakeFreshConfig();
    StoreStatus eLoaded = ReadConfigFile(strPath.c_str(), &sConfig, nullptr);
    if (eLoaded != STORE_OK && eLoaded != STORE_MISSING && eLoaded != STORE_BAD_SIZE) {
        err << ConsoleMessage(MSG_SAVE_FAILED) << "\n"
            << StoreFailureText("read", Utf8FromNativePath(strPath), eLoaded) << "; nothing was written\n";
        return EXIT_BAD_INPUT;
    }

    std::vector<EntryProblem> aProblems;
    if (!ApplyEntries(o.sMake.sEntries, o.uCodepage, &sConfig, &aProblems)) {
        // The dialog stops at the first entry it refuses; so does make.
        err << RefusalHeading() << "\n" << aProblems.front().strMessage << "\n";
        return EXIT_BAD_INPUT;
    }
    // Written to the medium, then read back and compared, as the dialog does.
    StoreStatus eStatus = WriteConfigFile(strPath.c_str(), &sConfig, nullptr);
    // Names the step that failed, so the message says whether the write or the read-back went
    // wrong.
    const char* szVerb = "write";
    if (eStatus == STORE_OK) {
        eStatus = VerifyConfigFile(strPath.c_str(), &sConfig);
        szVerb = "read back";
    }
    if (eStatus != STORE_OK) {
        err << ConsoleMessage(MSG_SAVE_FAILED) << "\n"
            << StoreFailureText(szVerb, Utf8FromNativePath(strPath), eStatus) << "\n";
        // A failed write or read-back is EXIT_WRITE_FAILED; a file that could not be read before
        // writing was EXIT_BAD_INPUT, since nothing had been written then.
        return EXIT_WRITE_FAILED;
    }
    out << ConsoleMessage(MSG_SAVE_OK) << "\n" << Utf8FromNativePath(strPath) << "\n";
    return EXIT_DONE;
}

// Show, make and batch all bind --codepage to the one Options::uCodepage; capture_default_str
// makes help show the default.
void AddCodepageOption(CLI::App* pCommand, Options* pOptions)
{
    pCommand
        ->add_option("--codepage", pOptions->uCodepage,
                     "Code page of the texts in the file (936 Simplified Chinese, 1252 Western, ...)")
        ->capture_default_str();
}

// A command line CLI11 refused for a word it does not know (an unknown
// command or option, an extra argument), said plainly; empty for the rest,
// which CLI11's own messages say well enough.
std::string UsageProblem(CLI::App& app, const std::vector<std::string>& astrArgs)
{
    // The subcommand names joined with ", ", for the messages below.
    std::string strCommands;
    for (const CLI::App* pCommand : app.get_subcommands({}))
        strCommands += (strCommands.empty() ? "" : ", ") + pCommand->get_name();
    CLI::App* pParsed = nullptr;
    // require_subcommand(1) lets one subcommand be parsed; pParsed stays null when parsing failed
    // before any was.
    for (CLI::App* pCommand : app.get_subcommands({}))
        if (pCommand->parsed())
            pParsed = pCommand;
    const std::string strWho = pParsed ? "ftpcfg " + pParsed->get_name() : "ftpcfg";
    const std::string strHelp = "Run '" + strWho + " --help' for more information.\n";

    // The command's own leftovers, then those before it.
    std::vector<std::pair<std::string, bool>> aExtra; // the word, and whether the command left it
    // The command's leftovers go first, so an unknown option is blamed on the command it was given
    // to.
    if (pParsed)
        for (const std::string& str : pParsed->remaining())
            aExtra.emplace_back(str, true);
    for (const std::string& str : app.remaining())
        aExtra.emplace_back(str, false);
    // Only the first leftover word is reported; every path through the body returns.
    for (const auto& extra : aExtra) {
        const std::string& strExtra = extra.first;
        std::string strWhere = extra.second ? strWho : "ftpcfg";
        // A word of two or more characters starting with '-' is an option: "ftpcfg show --jsn"
        // gives "ftpcfg show: unknown option '--jsn'". A lone "-" counts as an argument.
        if (strExtra.size() > 1 && strExtra[0] == '-')
            return strWhere + ": unknown option '" + strExtra + "'\n" + strHelp;
        // With no command parsed, a leftover word can only be a command name CLI11 did not know.
        if (!pParsed)
            return "ftpcfg: unknown command '" + strExtra + "' (commands: " + strCommands + ")\n" + strHelp;
        return strWhere + ": unexpected argument '" + strExtra + "'\n" + strHelp;
    }
    if (!pParsed) {
        // A first word that is no command, or none at all.
        for (size_t i = 1; i < astrArgs.size(); ++i) {
            if (astrArgs[i].empty() || astrArgs[i][0] == '-')
                continue;
            return "ftpcfg: unknown command '" + astrArgs[i] + "' (commands: " + strCommands + ")\n" + strHelp;
        }
        return "ftpcfg: a command is needed (commands: " + strCommands + ")\n" + strHelp;
    }
    // An empty result lets CLI11's own message stand.
    return "";
}

int RunCliCommand(const std::vector<std::string>& astrArgs, std::istream& in, std::ostream& out, std::ostream& err,
                  bool bTerminal, bool bStdinTerminal)
{
    // Paths reach the store as the UTF-8 they arrived in.
    UseUtf8StorePaths(true);
    Options o;
    // Make and probe each finish their own entry options, so both learn whether standard input is
    // a terminal.
    o.sMake.bStdinTerminal = bStdinTerminal;
    CLI::App app("Shows, verifies and makes the camera upload configuration file CFG_FTP.bin.", "ftpcfg");
    app.set_version_flag("--version", "ftpcfg " FTPCFG_VERSION);
    // Exactly one subcommand; none, or two, is a parse error.
    app.require_subcommand(1);
    // A path may start with "/" on Windows too; options are written "--x" on both.
    app.allow_windows_style_options(false);
    app.footer("Exit codes: 0 done, 1 verify found problems, 2 bad input or a failed write;\n"
               "probe: 3 server not reached, 4 login rejected, 5 directory or write test failed.");

    CLI::App* pShow = app.add_subcommand("show", "Print every field of a configuration file with its offset");
    pShow->add_option("PATH", o.strPath, "CFG_FTP.bin, or a folder holding it")->required();
    pShow->add_flag("--json", o.bJson, "Print one JSON object (schema ftpcfg-show, version 1)");
    AddCodepageOption(pShow, &o);

    CLI::App* pVerify = app.add_subcommand("verify", "Check that a file holds what the dialog writes (exit 1 if not)");
    pVerify->add_option("PATH", o.strPath, "CFG_FTP.bin, or a folder holding it")->required();

    CLI::App* pMake = app.add_subcommand("make", "Write FOLDER/CFG_FTP.bin as the dialog's Generate does");
    AddEntryOptions(pMake, &o.sMake, true, true);
    pMake->add_option("-o,--output", o.strOutFolder, "Folder to write CFG_FTP.bin into")->capture_default_str();
    AddCodepageOption(pMake, &o);

    CLI::App* pBatch = app.add_subcommand("batch", "Write one folder with CFG_FTP.bin per row of a devices CSV");
    pBatch->add_option("DEVICES_CSV", o.strCsv, "CSV with the columns name,type,server,port,user,password,dir")
        ->required();
    pBatch->add_option("OUTDIR", o.strOutDir, "Folder to create the device folders in")->required();
    AddCsvEncodingOption(pBatch, &o.strCsvEncoding);
    AddCodepageOption(pBatch, &o);

    ProbeOptions sProbe;
    sProbe.sEntries.bStdinTerminal = bStdinTerminal;
    CLI::App* pProbe = AddProbeCommand(&app, &sProbe);

    // CLI11 wants argc and argv; the pointers stay valid while astrArgs is untouched during parse.
    std::vector<const char*> apArgs;
    for (const std::string& strArg : astrArgs)
        apArgs.push_back(strArg.c_str());
    try {
        app.parse(static_cast<int>(apArgs.size()), apArgs.data());
    } catch (const CLI::ParseError& e) {
        std::string strUsage = UsageProblem(app, astrArgs);
        // Help and version come as ParseErrors with exit code 0 and go through app.exit, as does
        // every error UsageProblem has no plain wording for. Any other nonzero code becomes
        // EXIT_BAD_INPUT.
        if (strUsage.empty() || e.get_exit_code() == 0) {
            int iCode = app.exit(e, out, err);
            return iCode == 0 ? EXIT_DONE : EXIT_BAD_INPUT;
        }
        err << strUsage;
        return EXIT_BAD_INPUT;
    }

    // One subcommand is parsed here; when it is none of these four, it is batch.
    if (pShow->parsed())
        return RunShow(o, out, err);
    if (pVerify->parsed())
        return RunVerify(o, out, err);
    if (pMake->parsed())
        return RunMake(o, in, out, err);
    if (pProbe->parsed())
        return RunProbeCommand(sProbe, in, out, err);
    BatchOptions sBatch;
    // Both paths must be nameable on this system before the code page is checked and before any
    // file is opened.
    if (!NativePathFromUtf8(o.strCsv, &sBatch.strCsvPath) || !NativePathFromUtf8(o.strOutDir, &sBatch.strOutDir)) {
        err << "ftpcfg batch: this system cannot name the paths given\n";
        return EXIT_BAD_INPUT;
    }
    if (!CheckCodepage(o.uCodepage, err))
        return EXIT_BAD_INPUT;
    ParseCsvEncoding(o.strCsvEncoding, &sBatch.eEncoding);
    sBatch.uCodepage = o.uCodepage;
    // The progress bar is drawn only when err is a terminal, so redirected output holds no
    // carriage returns.
    sBatch.bProgress = bTerminal;
    return RunBatch(sBatch, out, err);
}

} // namespace

int RunCli(const std::vector<std::string>& astrArgs, std::istream& in, std::ostream& out, std::ostream& err,
           bool bTerminal, bool bStdinTerminal)
{
    // Whatever fails below is reported in one line and exit code 2; nothing
    // may end the program with an uncaught exception.
    try {
        return RunCliCommand(astrArgs, in, out, err, bTerminal, bStdinTerminal);
    } catch (const std::exception& e) {
        err << "ftpcfg: " << e.what() << "\n";
    } catch (...) {
        err << "ftpcfg: an unexpected failure\n";
    }
    // Reached only after an exception.
    return EXIT_BAD_INPUT;
}
