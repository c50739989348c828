// Recorders linked into the in-process tests in place of the system's
// message box and folder picker (src/ui/system_windows.h).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace recorded {

struct BoxShown {
    HWND hOwner;
    std::string strText;
    std::string strCaption;
    UINT uType;
    int iCount; // boxes shown so far
};

// The last message box, which was answered with OK.
extern BoxShown g_sLastBox;

// What COM looks like on this thread, asked without changing it.
std::string ComState();

// A line "picker opens: " and the COM state then, each time the folder
// picker opens; it answers as if cancelled.
extern std::vector<std::string> g_astrEvents;

} // namespace recorded
