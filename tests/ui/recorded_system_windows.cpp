// The recorders of the in-process tests: the message box and the folder
// picker of the dialog, as seen from inside the process.
#include "recorded_system_windows.h"

#include "system_windows.h"

namespace recorded {

BoxShown g_sLastBox;
std::vector<std::string> g_astrEvents;

std::string ComState()
{
    HRESULT hResult = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(hResult))
        CoUninitialize();
    if (hResult == S_FALSE)
        return "COM apartment-threaded";
    if (hResult == S_OK)
        return "COM not initialised";
    if (hResult == RPC_E_CHANGED_MODE)
        return "COM multi-threaded";
    return "COM error";
}

} // namespace recorded

int ShowMessageBox(HWND hOwner, LPCSTR szText, LPCSTR szCaption, UINT uType)
{
    recorded::g_sLastBox = {hOwner, szText, szCaption, uType, recorded::g_sLastBox.iCount + 1};
    return IDOK;
}

PIDLIST_ABSOLUTE ShowFolderPicker(LPBROWSEINFOA /*pInfo*/)
{
    recorded::g_astrEvents.push_back("picker opens: " + recorded::ComState());
    return nullptr; // as if cancelled
}
