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

#include <cwchar>
#include <iterator>

namespace {

// The NSIS program, resource 1 of type RCDATA (10) in uninstall_launcher.rc.
constexpr WORD kPagesResource = 1;
constexpr WORD kRawData = 10;
constexpr DWORD kLongPath = 32768;

wchar_t self_path[kLongPath];
wchar_t folder[kLongPath];
wchar_t work[kLongPath];
wchar_t moved_self[kLongPath];
wchar_t pages[kLongPath];
wchar_t command_line[3 * kLongPath];

// Writes the NSIS program out of this program's resources; false where it cannot.
bool WritePages()
{
    HRSRC resource =
        FindResourceW(nullptr, MAKEINTRESOURCEW(kPagesResource), MAKEINTRESOURCEW(kRawData));
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = resource ? SizeofResource(nullptr, resource) : 0;
    if (!bytes || size == 0)
        return false;
    HANDLE file =
        CreateFileW(pages, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool complete = WriteFile(file, bytes, size, &written, nullptr) && written == size;
    return CloseHandle(file) && complete;
}

// Runs the NSIS program and returns its status, or 2 where it did not start.
DWORD RunPages(const wchar_t *arguments)
{
    // /D= names the folder to remove; NSIS wants it last, and without quotes.
    if (std::swprintf(
            command_line, std::size(command_line), L"\"%ls\" %ls /D=%ls", pages, arguments, folder)
        < 0)
        return 2;
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(
            pages, command_line, nullptr, nullptr, FALSE, 0, nullptr, work, &startup, &process))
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
    const DWORD length = GetModuleFileNameW(nullptr, self_path, kLongPath);
    if (length == 0 || length >= kLongPath)
        return 2;
    std::wcscpy(folder, self_path);
    wchar_t *last_separator = std::wcsrchr(folder, L'\\');
    if (!last_separator)
        return 2;
    *last_separator = L'\0';

    wchar_t temp[MAX_PATH + 1];
    const DWORD temp_length = GetTempPathW(MAX_PATH + 1, temp);
    if (temp_length == 0 || temp_length > MAX_PATH)
        return 2;
    // A folder of its own, named for this run.
    if (std::swprintf(work, kLongPath, L"%lsQuillomet-uninstall-%lu-%lu", temp,
            GetCurrentProcessId(), GetTickCount())
            < 0
        || std::swprintf(moved_self, kLongPath, L"%ls\\uninstall.exe", work) < 0
        || std::swprintf(pages, kLongPath, L"%ls\\pages.exe", work) < 0
        || !CreateDirectoryW(work, nullptr))
        return 2;
    if (!WritePages()) {
        RemoveDirectoryW(work);
        return 2;
    }

    // Out of the program's folder, so that the folder can go. Where this cannot be done (a
    // temporary folder on another drive), the NSIS program finds this file still there, says
    // that it could not be removed, and keeps the uninstall entry.
    bool self_in_work = MoveFileExW(self_path, moved_self, 0);
    const DWORD status = RunPages(arguments);
    DeleteFileW(pages);
    // Not uninstalled: back where the uninstall entry looks for it (the folder is still there,
    // as the NSIS program removes it last).
    if (self_in_work && status != 0 && MoveFileExW(moved_self, self_path, 0))
        self_in_work = false;
    if (!self_in_work)
        RemoveDirectoryW(work);
    return static_cast<int>(status);
}
