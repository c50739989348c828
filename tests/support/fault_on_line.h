// A diagnostics stream (glibc's fopencookie) that runs a fault the moment
// the store writes a given line: that is how a change lands exactly between
// two steps of a load, every time, with no race to win.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include <sys/types.h>

namespace testsupport {

class FaultOnLine {
public:
    FaultOnLine(std::string strLinePrefix, std::function<void()> fnFault)
        : m_strPrefix(std::move(strLinePrefix)), m_fnFault(std::move(fnFault))
    {
        cookie_io_functions_t sFunctions = {};
        sFunctions.write = &FaultOnLine::Write;
        m_pStream = fopencookie(this, "w", sFunctions);
        if (m_pStream)
            setvbuf(m_pStream, nullptr, _IONBF, 0); // every line reaches Write at once
    }
    ~FaultOnLine()
    {
        if (m_pStream)
            std::fclose(m_pStream);
    }
    FaultOnLine(const FaultOnLine&) = delete;
    FaultOnLine& operator=(const FaultOnLine&) = delete;

    FILE* Stream() const { return m_pStream; }
    bool Fired() const { return m_bFired; }
    const std::string& Lines() const { return m_strLines; }

private:
    static ssize_t Write(void* pCookie, const char* pBuffer, size_t uSize)
    {
        FaultOnLine* pSelf = static_cast<FaultOnLine*>(pCookie);
        pSelf->m_strLines.append(pBuffer, uSize);
        size_t uLineStart = pSelf->m_strLines.rfind('\n', pSelf->m_strLines.size() - 2);
        uLineStart = uLineStart == std::string::npos ? 0 : uLineStart + 1;
        if (!pSelf->m_bFired && pSelf->m_strLines.back() == '\n'
            && pSelf->m_strLines.compare(uLineStart, pSelf->m_strPrefix.size(), pSelf->m_strPrefix) == 0) {
            pSelf->m_bFired = true;
            pSelf->m_fnFault();
        }
        return static_cast<ssize_t>(uSize);
    }

    std::string m_strPrefix;
    std::function<void()> m_fnFault;
    FILE* m_pStream = nullptr;
    bool m_bFired = false;
    std::string m_strLines;
};

} // namespace testsupport
