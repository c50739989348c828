// "ftpcfg probe" from the command line: where the targets come from, running
// up to four probes at a time for a devices CSV, and printing the results.
#include "probe_command.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <tuple>

#include "batch.h"
#include "cli_app.h"
#include "config_store.h"
#include "csv_encoding.h"
#include "device_csv.h"
#include "problem_report.h"
#include "platform/system.h"
#include "store_text.h"

namespace {

// The thread count is the smaller of this and the number of distinct jobs.
enum { MAX_PARALLEL_PROBES = 4 };

// One probe to run, and what came of it.
struct ProbeJob {
    ProbeTarget sTarget;
    ProbeReport sReport;
    // Set only for PROBE_UNSUPPORTED; the row is then printed as not probed and counts as bad
    // input.
    bool bUnsupported = false; // this build cannot probe it: bad input
    // Set by a worker under the mutex. The printing loop waits on it before reading the job.
    bool bDone = false;
};

void RunJob(ProbeJob* pJob, unsigned uCodepage, bool bWrite)
{
    // The report is started before the client is made, so a failure to start still describes the
    // target.
    pJob->sReport = StartReport(pJob->sTarget, uCodepage, bWrite);
    ProbeCall sCall;
    std::unique_ptr<ProbeClient> pClient = MakeProbeClient(pJob->sTarget, &sCall);
    if (!pClient) {
        // Any other start failure is reported through FailToStart as unreachable.
        pJob->bUnsupported = sCall.eError == PROBE_UNSUPPORTED;
        FailToStart(sCall, &pJob->sReport);
        return;
    }
    // Each job gets its own fresh test file name.
    RunProbeSteps(*pClient, pJob->sTarget, TestFileName(), &pJob->sReport);
}

// The lower non-zero code wins: bad input, then the earliest failed stage.
int Worse(int iCode, int iOther)
{
    // EXIT_DONE yields to anything. Otherwise Worse(3, 2) gives 2, bad input, and Worse(5, 3)
    // gives 3, unreachable.
    if (iCode == EXIT_DONE)
        return iOther;
    if (iOther == EXIT_DONE)
        return iCode;
    return std::min(iCode, iOther);
}

int ProbeOne(const FactoryConfig& sConfig, const ProbeOptions& o, const std::string& strSource, std::ostream& out,
             std::ostream& err)
{
    ProbeJob sJob;
    std::string strProblem;
    // A record that cannot be probed goes to err only; nothing is written to out.
    if (!ProbeTargetOf(sConfig, o.uCodepage, o.iTimeoutSeconds, &sJob.sTarget, &strProblem)) {
        err << "ftpcfg probe: " << strSource << ": " << strProblem << "\n";
        return EXIT_BAD_INPUT;
    }
    // Called before any client is made.
    PrepareProbeClients();
    RunJob(&sJob, o.uCodepage, !o.bNoWrite);
    // The build cannot probe this target: the message goes to err, with no report.
    if (sJob.bUnsupported) {
        err << "ftpcfg probe: " << sJob.sReport.strDiagnosis << "\n";
        return EXIT_BAD_INPUT;
    }
    out << (o.bJson ? RenderProbeJson(sJob.sReport, strSource) : RenderProbeText(sJob.sReport));
    return sJob.sReport.iExitCode;
}

// A CSV row that is not probed, as a JSON object.
std::string BadRowJson(const std::string& strSource, uint64_t uLine, const std::string& strName,
                       const std::string& strProblem)
{
    // Only the keys that describe a failure; a row that is not probed has no steps, server or host
    // key.
    nlohmann::ordered_json j;
    j["format"] = "ftpcfg-probe";
    j["version"] = 1;
    j["source"] = strSource;
    j["line"] = uLine;
    j["name"] = strName;
    j["ok"] = false;
    j["exit_code"] = static_cast<int>(EXIT_BAD_INPUT);
    j["diagnosis"] = strProblem;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// One per CSV row, kept in file order for printing.
struct RowPlan {
    uint64_t uLine = 0;
    std::string strName;
    int iJob = -1;          // -1: not probed
    std::string strProblem; // why not
};

int ProbeCsv(const ProbeOptions& o, std::ostream& out, std::ostream& err)
{
    std::string strNative;
    if (!NativePathFromUtf8(o.strCsv, &strNative)) {
        err << "ftpcfg probe: this system cannot name the path " << o.strCsv << "\n";
        return EXIT_BAD_INPUT;
    }
    std::string strSource = Utf8FromNativePath(strNative);
    // A non-empty text is the reason the path cannot be read as a regular file.
    std::string strProblem = RegularFileProblem(strNative);
    if (!strProblem.empty()) {
        err << "ftpcfg probe: " << strProblem << "\n";
        return EXIT_BAD_INPUT;
    }
    // Binary mode, so the encoding is chosen from the raw bytes.
    std::ifstream in(std::filesystem::u8path(strNative), std::ios::binary);
    if (!in) {
        err << "ftpcfg probe: cannot open " << strSource << "\n";
        return EXIT_BAD_INPUT;
    }
    // The same reading as batch: the encoding told from the bytes (or the
    // one asked for, if the bytes agree), then the header.
    CsvEncoding eEncoding = CSV_AUTO;
    ParseCsvEncoding(o.strCsvEncoding, &eEncoding);
    CsvTextEncoding eText = CSV_TEXT_UTF8;
    CsvEncodingProblem sEncodingProblem;
    // The message is "file:line: text", or "file: text" when the problem has no line.
    if (!ChooseCsvEncoding(in, eEncoding, &eText, &sEncodingProblem)) {
        err << strSource << (sEncodingProblem.uLine ? ":" + std::to_string(sEncodingProblem.uLine) : "") << ": "
            << sEncodingProblem.strMessage << "\n";
        return EXIT_BAD_INPUT;
    }
    DeviceCsvReader reader(in, eText);
    CsvProblem sProblem;
    if (!reader.ReadHeader(&sProblem)) {
        err << ProblemLine(strSource, sProblem) << "\n";
        return EXIT_BAD_INPUT;
    }

    // Every row first: each distinct server, login and directory is probed once.
    std::vector<RowPlan> aRows;
    std::vector<ProbeJob> aJobs;
    using Key = std::tuple<bool, std::string, unsigned, std::string, std::string, std::string>;
    std::map<Key, int> mapJobs;
    DeviceRow sRow;
    // Reads to the end. A bad row is kept with its line and problem, and reading goes on.
    for (CsvRead eRead; (eRead = reader.ReadRow(&sRow, &sProblem)) != CSV_END;) {
        RowPlan sPlan;
        if (eRead == CSV_BAD_ROW) {
            sPlan.uLine = sProblem.uLine;
            sPlan.strProblem =
                (sProblem.strColumn.empty() ? "" : "column '" + sProblem.strColumn + "': ") + sProblem.strMessage;
            aRows.push_back(sPlan);
            continue;
        }
        sPlan.uLine = sRow.uLine;
        sPlan.strName = sRow.strName;
        FactoryConfig sConfig = MakeFreshConfig();
        std::vector<EntryProblem> aProblems;
        ProbeTarget sTarget;
        std::string strProblem;
        // Every problem of the row is kept, joined with "; ".
        if (!ApplyEntries(EntriesOf(sRow), o.uCodepage, &sConfig, &aProblems)) {
            for (const EntryProblem& p : aProblems)
                sPlan.strProblem +=
                    (sPlan.strProblem.empty() ? "" : "; ") + ("column '" + p.strColumn + "': ") + p.strMessage;
        } else if (!ProbeTargetOf(sConfig, o.uCodepage, o.iTimeoutSeconds, &sTarget, &strProblem)) {
            sPlan.strProblem = strProblem;
        } else {
            Key key(sTarget.bSftp, sTarget.strHost, sTarget.uPort, sTarget.strUser, sTarget.strPassword,
                    sTarget.strDir);
            // The first row with a key creates the job; later rows share its index. Three rows
            // naming the same server, login and directory make one probe and three printed lines.
            auto it = mapJobs.find(key);
            if (it == mapJobs.end()) {
                it = mapJobs.emplace(key, static_cast<int>(aJobs.size())).first;
                aJobs.emplace_back();
                aJobs.back().sTarget = sTarget;
            }
            sPlan.iJob = it->second;
        }
        aRows.push_back(sPlan);
    }
    // Only a header, with not even a bad row, means nothing to report.
    if (aRows.empty()) {
        err << "ftpcfg probe: " << strSource << " has no device rows\n";
        return EXIT_BAD_INPUT;
    }
    // Printed once, before any row, and only in text mode.
    if (!o.bJson && std::any_of(aJobs.begin(), aJobs.end(), [](const ProbeJob& j) { return !j.sTarget.bSftp; }))
        out << kPlainFtpNote << "\n";

    // Up to four probes at a time; the rows are printed in file order as
    // soon as their probe is done.
    PrepareProbeClients();
    std::mutex mutex;
    std::condition_variable cvDone;
    size_t uNext = 0;
    // A worker takes the next index under the lock and runs the probe on a local copy outside it.
    // It stores the result under the lock and wakes the printer. aJobs is never resized once
    // threads start, so indices stay valid.
    auto worker = [&] {
        for (;;) {
            size_t uJob;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (uNext == aJobs.size())
                    return;
                uJob = uNext++;
            }
            ProbeJob sJob;
            sJob.sTarget = aJobs[uJob].sTarget;
            RunJob(&sJob, o.uCodepage, !o.bNoWrite);
            std::lock_guard<std::mutex> lock(mutex);
            sJob.bDone = true;
            aJobs[uJob] = sJob;
            cvDone.notify_all();
        }
    };
    std::vector<std::thread> aThreads;
    // No thread is started when every row was refused.
    for (size_t i = 0; i < std::min<size_t>(MAX_PARALLEL_PROBES, aJobs.size()); ++i)
        aThreads.emplace_back(worker);

    int iExit = EXIT_DONE;
    // Only this thread writes to out, in row order. A row waits for its own job even if later jobs
    // finished first.
    for (const RowPlan& r : aRows) {
        std::string strWhere = strSource + ":" + std::to_string(r.uLine) + ": " + r.strName + ": ";
        if (r.iJob < 0) {
            out << (o.bJson ? BadRowJson(strSource, r.uLine, r.strName, r.strProblem)
                            : strWhere + "not probed: " + r.strProblem + "\n");
            iExit = Worse(iExit, EXIT_BAD_INPUT);
            continue;
        }
        ProbeJob sJob;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // The predicate covers a job that finished before the wait began and any spurious
            // wakeup.
            cvDone.wait(lock, [&] { return aJobs[static_cast<size_t>(r.iJob)].bDone; });
            sJob = aJobs[static_cast<size_t>(r.iJob)];
        }
        if (sJob.bUnsupported) {
            out << (o.bJson ? BadRowJson(strSource, r.uLine, r.strName, sJob.sReport.strDiagnosis)
                            : strWhere + "not probed: " + sJob.sReport.strDiagnosis + "\n");
            iExit = Worse(iExit, EXIT_BAD_INPUT);
            continue;
        }
        out << (o.bJson ? RenderProbeJson(sJob.sReport, strSource, static_cast<long long>(r.uLine), r.strName)
                        : strWhere + RenderProbeSummary(sJob.sReport) + "\n");
        // Flushed so each row appears as soon as its probe is done, not at the end.
        out.flush();
        iExit = Worse(iExit, sJob.sReport.iExitCode);
    }
    // Every job belongs to some row, so all are done by now and the workers have run out of
    // indices.
    for (std::thread& t : aThreads)
        t.join();
    return iExit;
}

} // namespace

CLI::App* AddProbeCommand(CLI::App* pApp, ProbeOptions* p)
{
    CLI::App* pProbe = pApp->add_subcommand(
        "probe",
        "Test the server a configuration names: log in, change to the directory, write and delete a test file");
    pProbe->add_option("PATH", p->strPath, "CFG_FTP.bin, or a folder holding it");
    pProbe->add_option("--csv", p->strCsv, "Probe every row of a devices CSV (as for batch)");
    AddCsvEncodingOption(pProbe, &p->strCsvEncoding);
    AddEntryOptions(pProbe, &p->sEntries, false, false);
    pProbe->add_option("--codepage", p->uCodepage, "Code page of the texts (936 Simplified Chinese, 1252 Western, ...)")
        ->capture_default_str();
    pProbe->add_flag("--no-write", p->bNoWrite, "Stop after the directory: upload no test file");
    // Whole seconds from 1 to PROBE_MAX_TIMEOUT.
    pProbe->add_option("--timeout", p->iTimeoutSeconds, "Seconds to wait for each step")
        ->check(CLI::Range(1, static_cast<int>(PROBE_MAX_TIMEOUT)))
        ->capture_default_str();
    pProbe->add_flag("--json", p->bJson,
                     "Print one JSON object per probe, on one line (schema ftpcfg-probe, version 1)");
    pProbe->footer("Exit codes: 0 everything worked, 3 the server could not be reached, 4 login rejected,\n"
                   "5 the directory or the write test failed, 2 bad input.");
    return pProbe;
}

int RunProbeCommand(ProbeOptions& o, std::istream& in, std::ostream& out, std::ostream& err)
{
    const EntryOptions& e = o.sEntries;
    // Entry mode is chosen by --type alone; the other entry options only go with it.
    bool bEntries = e.pType->count() > 0;
    // Exactly one source: a configuration path, a CSV, or entries on the command line.
    int iSources = (o.strPath.empty() ? 0 : 1) + (o.strCsv.empty() ? 0 : 1) + (bEntries ? 1 : 0);
    if (iSources != 1) {
        err << "ftpcfg probe: give one of PATH, --csv DEVICES.csv, or --type with the entries\n";
        return EXIT_BAD_INPUT;
    }
    if (!bEntries
        && (!e.sEntries.strServer.empty() || !e.sEntries.strPort.empty() || !e.sEntries.strUser.empty()
            || e.bPasswordStdin || e.pDir->count() > 0)) {
        err << "ftpcfg probe: --server, --port, --user, --password-stdin and --dir go with --type\n";
        return EXIT_BAD_INPUT;
    }
    // The code page is checked before any source is read, for all three sources.
    if (!CheckCodepage(o.uCodepage, err))
        return EXIT_BAD_INPUT;
    if (!o.strCsv.empty())
        return ProbeCsv(o, out, err);

    FactoryConfig sConfig = MakeFreshConfig();
    if (bEntries) {
        if (!FinishEntryOptions(&o.sEntries, in, err, "probe"))
            return EXIT_BAD_INPUT;
        std::vector<EntryProblem> aProblems;
        if (!ApplyEntries(o.sEntries.sEntries, o.uCodepage, &sConfig, &aProblems)) {
            // Only the first problem is printed.
            err << "ftpcfg probe: " << aProblems.front().strMessage << "\n";
            return EXIT_BAD_INPUT;
        }
        return ProbeOne(sConfig, o, "arguments", out, err);
    }
    std::string strNative;
    if (!ResolveConfigPath(o.strPath, &strNative, err, "probe"))
        return EXIT_BAD_INPUT;
    StoreStatus eStatus = ReadConfigFile(strNative.c_str(), &sConfig, nullptr);
    // The path as UTF-8, used as the source in messages and in the JSON output.
    std::string strSource = Utf8FromNativePath(strNative);
    if (eStatus != STORE_OK) {
        err << "ftpcfg probe: " << StoreFailureText("read", strSource, eStatus) << "\n";
        return EXIT_BAD_INPUT;
    }
    return ProbeOne(sConfig, o, strSource, out, err);
}
