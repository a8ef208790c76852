// uninstall.exe, the program that the uninstall entry starts. The uninstaller's pages and work
// (uninstall.nsi) are an NSIS program, and an NSIS program keeps its own file open, shared for
// reading only, as long as it runs: it can neither remove nor move itself, and a copy of it that
// it started would have to outlive it. This small program carries that NSIS program in its
// resources and holds no such handle: Windows lets the file of a running program be moved,
// though not deleted.
//
// So it moves itself out of the program's folder into a folder of its own, writes the NSIS
// program beside itself, runs it on the program's folder with the arguments it was given (/S
// among them) and waits for it. When it ends, everything of Quillomet has gone, and this program
// ends with its status. When the NSIS program stopped (the user cancelled, or Quillomet was still
// open), this program moves itself back, so that the uninstall entry still finds it. Either way it
// returns only when the work is done.
//
// A move cannot cross volumes. The folder of its own is in the user's temporary folder, or, where
// that is on another drive than the program's folder (Quillomet installed on D:), beside the
// program's folder. Where neither can be, it removes nothing and says why (but with /S), ending
// with status 2: the move is the step that can fail, so it comes before any removal.
//
// What stays behind is that folder with this program's file in it, as NSIS's own uninstallers
// leave their copy in the temporary folder: no running program can delete its own file.
#include <windows.h>

#include <string>

namespace {

// The NSIS program, resource 1 of type RCDATA (10) in uninstall_launcher.rc.
constexpr WORD kPagesResource = 1;
constexpr WORD kRawData = 10;
constexpr DWORD kLongPath = 32768;
// The status of an uninstallation that did not happen, as the NSIS program's.
constexpr int kNotUninstalled = 2;

enum class Failure { NoFolderOfItsOwn, NoPages };

// NSIS's test for a silent run: /S as a word of its own among the arguments.
bool Silent(const std::wstring &arguments)
{
    return (L" " + arguments + L" ").find(L" /S ") != std::wstring::npos;
}

// Says, in the user's language as the NSIS program does, why nothing was removed; nothing is
// shown in a silent run, whose status says it.
int Refuse(Failure failure, bool silent)
{
    if (silent)
        return kNotUninstalled;
    const bool chinese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE;
    const wchar_t *text = nullptr;
    switch (failure) {
    case Failure::NoFolderOfItsOwn:
        text = chinese
            ? L"无法卸载 Quillomet：卸载程序无法在临时文件夹或 Quillomet 文件夹旁建立自己的文件夹"
              L"并移入其中。没有删除任何文件。"
            : L"Quillomet cannot be uninstalled: the uninstaller could not make a folder of its "
              L"own and move into it, neither in the temporary folder nor beside Quillomet's "
              L"folder. Nothing has been removed.";
        break;
    case Failure::NoPages:
        text = chinese
            ? L"无法卸载 Quillomet：卸载程序无法写入或启动它的卸载页面。没有删除任何文件。"
            : L"Quillomet cannot be uninstalled: the uninstaller could not write or "
              L"start its pages. Nothing has been removed.";
        break;
    }
    MessageBoxW(
        nullptr, text, chinese ? L"Quillomet 卸载" : L"Quillomet Uninstall", MB_OK | MB_ICONERROR);
    return kNotUninstalled;
}

// Makes the folder and moves this program into it; false, with the folder gone again, where
// either fails.
bool MoveInto(const std::wstring &work, const std::wstring &self, const std::wstring &movedSelf)
{
    if (!CreateDirectoryW(work.c_str(), nullptr))
        return false;
    if (MoveFileExW(self.c_str(), movedSelf.c_str(), 0))
        return true;
    RemoveDirectoryW(work.c_str());
    return false;
}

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
    if (CloseHandle(file) && complete)
        return true;
    DeleteFileW(pages.c_str());
    return false;
}

// Starts the NSIS program on the folder; false where it does not start.
bool StartPages(const std::wstring &pages, const std::wstring &arguments,
    const std::wstring &folder, const std::wstring &work, PROCESS_INFORMATION &process)
{
    // /D= names the folder to remove; NSIS wants it last, and without quotes.
    std::wstring commandLine = L"\"" + pages + L"\" " + arguments + L" /D=" + folder;
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    return CreateProcessW(pages.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
        work.c_str(), &startup, &process);
}

// Waits for the NSIS program and returns its status.
DWORD WaitFor(PROCESS_INFORMATION &process)
{
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = kNotUninstalled;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    const std::wstring arguments(commandLine);
    const bool silent = Silent(arguments);

    std::wstring self(kLongPath, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), kLongPath));
    const std::wstring::size_type lastSeparator = self.rfind(L'\\');
    if (self.empty() || self.size() >= kLongPath || lastSeparator == std::wstring::npos)
        return Refuse(Failure::NoFolderOfItsOwn, silent);
    const std::wstring folder = self.substr(0, lastSeparator);

    // A folder of its own, named for this run: in the temporary folder, else beside the
    // program's folder, which is on the same drive.
    const std::wstring name = L"Quillomet-uninstall-" + std::to_wstring(GetCurrentProcessId())
        + L'-' + std::to_wstring(GetTickCount());
    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(MAX_PATH + 1, temp.data()));
    if (temp.size() > MAX_PATH)
        temp.clear();
    const std::wstring::size_type parentEnd = folder.rfind(L'\\');
    const std::wstring beside =
        parentEnd == std::wstring::npos ? std::wstring() : folder.substr(0, parentEnd + 1);
    std::wstring work;
    std::wstring movedSelf;
    for (const std::wstring *place : {static_cast<const std::wstring *>(&temp), &beside}) {
        if (place->empty())
            continue;
        work = *place + name;
        movedSelf = work + L"\\uninstall.exe";
        if (MoveInto(work, self, movedSelf))
            break;
        work.clear();
    }
    if (work.empty())
        return Refuse(Failure::NoFolderOfItsOwn, silent);

    const std::wstring pages = work + L"\\pages.exe";
    PROCESS_INFORMATION process {};
    if (!WritePages(pages) || !StartPages(pages, arguments, folder, work, process)) {
        DeleteFileW(pages.c_str());
        if (MoveFileExW(movedSelf.c_str(), self.c_str(), 0))
            RemoveDirectoryW(work.c_str());
        return Refuse(Failure::NoPages, silent);
    }
    const DWORD status = WaitFor(process);
    DeleteFileW(pages.c_str());
    // Not uninstalled: back where the uninstall entry looks for it (the folder is still there,
    // as the NSIS program removes it last).
    if (status != 0 && MoveFileExW(movedSelf.c_str(), self.c_str(), 0))
        RemoveDirectoryW(work.c_str());
    return static_cast<int>(status);
}
