// lumora-path: puts one folder on the machine's or the user's PATH for the
// setup program, and takes exactly that folder off again for the
// uninstaller. The setup program's own string functions stop at 1024
// characters, which many PATHs exceed; this reads and writes the value
// whole, in the registry where Windows keeps it.
//   lumora-path add all|user FOLDER
//       0 added, 2 added to a PATH value made for it, 1 already on PATH
//   lumora-path remove all|user FOLDER [--created]
//       0 taken off, 1 not on PATH; --created deletes the value when
//       nothing else is left in it (the setup made it)
// 3 when the registry refused, 4 for a wrong command line.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "tools/win32-path/environment_path.h"
#include "tools/win32-path/path_entries.h"

namespace {

enum Status { kChanged = 0, kUnchanged = 1, kChangedNewValue = 2, kFailed = 3, kUsage = 4 };

int Failed(const char* what, LONG error)
{
    std::fprintf(stderr, "lumora-path: %s the PATH value (error %ld)\n", what, static_cast<long>(error));
    return kFailed;
}

int Add(PathScope scope, const std::wstring& folder)
{
    PathValue value;
    LONG error = ERROR_SUCCESS;
    if (!ReadPathValue(scope, value, error)) return Failed("cannot read", error);
    bool added = false;
    const bool made = !value.exists;
    value.text = PathWithFolder(value.text, folder, added);
    if (!added) return kUnchanged;
    if (!WritePathValue(scope, value, error)) return Failed("cannot write", error);
    AnnounceEnvironmentChange();
    return made ? kChangedNewValue : kChanged;
}

int Remove(PathScope scope, const std::wstring& folder, bool created)
{
    PathValue value;
    LONG error = ERROR_SUCCESS;
    if (!ReadPathValue(scope, value, error)) return Failed("cannot read", error);
    bool removed = false;
    value.text = PathWithoutFolder(value.text, folder, removed);
    if (!removed) return kUnchanged;
    const bool written =
        created && value.text.empty() ? DeletePathValue(scope, error) : WritePathValue(scope, value, error);
    if (!written) return Failed("cannot write", error);
    AnnounceEnvironmentChange();
    return kChanged;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const bool created = argc == 5 && std::wcscmp(argv[4], L"--created") == 0;
    if (argc != 4 && !created) return kUsage;
    PathScope scope = PathScope::AllUsers;
    if (std::wcscmp(argv[2], L"user") == 0) {
        scope = PathScope::CurrentUser;
    } else if (std::wcscmp(argv[2], L"all") != 0) {
        return kUsage;
    }
    const std::wstring folder = argv[3];
    if (std::wcscmp(argv[1], L"add") == 0 && argc == 4) return Add(scope, folder);
    if (std::wcscmp(argv[1], L"remove") == 0) return Remove(scope, folder, created);
    return kUsage;
}
