// uninstall.exe, the program that the uninstall entry starts. The uninstaller's pages and work
// (uninstall.nsi) are an NSIS program, and an NSIS program keeps its own file open, shared for
// reading only, as long as it runs: it can neither remove nor move itself, and a copy of it that
// it started would have to outlive it. This small program carries that NSIS program in its
// resources and holds no such handle: Windows lets the file of a running program be moved,
// though not deleted.
//
// So it moves itself out of the program's folder into a folder of its own under the user's
// temporary folder, writes the NSIS program beside itself, runs it on the program's folder with
// the arguments it was given (/S among them) and waits for it. When it ends, everything of
// Quillomet has gone, and this program ends with its status. When the NSIS program stopped (the
// user cancelled, or Quillomet was still open), this program moves itself back, so that the
// uninstall entry still finds it. Either way it returns only when the work is done.
//
// What stays behind is the temporary folder with this file in it, a few kilobytes, as NSIS's own
// uninstallers leave their copy there: no running program can delete its own file.
#include <windows.h>

#include <string>

namespace {

// The NSIS program, resource 1 of type RCDATA (10) in uninstall_launcher.rc.
constexpr WORD kPagesResource = 1;
constexpr WORD kRawData = 10;
constexpr DWORD kLongPath = 32768;

// Writes the NSIS program out of this program's resources; false where it cannot.
bool WritePages(const std::wstring &pages)
{
    HRSRC resource =
        FindResourceW(nullptr, MAKEINTRESOURCEW(kPagesResource), MAKEINTRESOURCEW(kRawData));
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = resource ? SizeofResource(nullptr, resource) : 0;
    if (!bytes || size == 0)
        return false;
    HANDLE file = CreateFileW(
        pages.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool complete = WriteFile(file, bytes, size, &written, nullptr) && written == size;
    return CloseHandle(file) && complete;
}

// Runs the NSIS program on the folder and returns its status, or 2 where it did not start.
DWORD RunPages(const std::wstring &pages, const wchar_t *arguments, const std::wstring &folder,
    const std::wstring &work)
{
    // /D= names the folder to remove; NSIS wants it last, and without quotes.
    std::wstring commandLine = L"\"" + pages + L"\" " + arguments + L" /D=" + folder;
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(pages.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
            work.c_str(), &startup, &process))
        return 2;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int)
{
    std::wstring self(kLongPath, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), kLongPath));
    const std::wstring::size_type lastSeparator = self.rfind(L'\\');
    if (self.empty() || self.size() >= kLongPath || lastSeparator == std::wstring::npos)
        return 2;
    const std::wstring folder = self.substr(0, lastSeparator);

    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(MAX_PATH + 1, temp.data()));
    if (temp.empty() || temp.size() > MAX_PATH)
        return 2;
    // A folder of its own, named for this run.
    const std::wstring work = temp + L"Quillomet-uninstall-"
        + std::to_wstring(GetCurrentProcessId()) + L'-' + std::to_wstring(GetTickCount());
    const std::wstring movedSelf = work + L"\\uninstall.exe";
    const std::wstring pages = work + L"\\pages.exe";
    if (!CreateDirectoryW(work.c_str(), nullptr))
        return 2;
    if (!WritePages(pages)) {
        RemoveDirectoryW(work.c_str());
        return 2;
    }

    // Out of the program's folder, so that the folder can go. Where this cannot be done (a
    // temporary folder on another drive), the NSIS program finds this file still there, says
    // that it could not be removed, and keeps the uninstall entry.
    bool selfInWork = MoveFileExW(self.c_str(), movedSelf.c_str(), 0);
    const DWORD status = RunPages(pages, arguments, folder, work);
    DeleteFileW(pages.c_str());
    // Not uninstalled: back where the uninstall entry looks for it (the folder is still there,
    // as the NSIS program removes it last).
    if (selfInWork && status != 0 && MoveFileExW(movedSelf.c_str(), self.c_str(), 0))
        selfInWork = false;
    if (!selfInWork)
        RemoveDirectoryW(work.c_str());
    return static_cast<int>(status);
}
