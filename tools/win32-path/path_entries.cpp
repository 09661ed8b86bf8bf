#include "tools/win32-path/path_entries.h"

#include <windows.h>

namespace {

std::wstring WithoutTrailingBackslashes(const std::wstring& folder)
{
    const size_t end = folder.find_last_not_of(L'\\');
    return end == std::wstring::npos ? std::wstring() : folder.substr(0, end + 1);
}

// As Windows compares file names: ordinal, case ignored.
bool SameFolder(const std::wstring& a, const std::wstring& b)
{
    const std::wstring left = WithoutTrailingBackslashes(a);
    const std::wstring right = WithoutTrailingBackslashes(b);
    if (left.empty() || right.empty()) return false;
    return CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                                static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

struct Element {
    size_t begin;
    size_t end;
};

// The last element naming `folder`, if any.
bool FindLast(const std::wstring& path, const std::wstring& folder, Element& found)
{
    bool any = false;
    size_t begin = 0;
    while (begin <= path.size()) {
        size_t end = path.find(L';', begin);
        if (end == std::wstring::npos) end = path.size();
        if (SameFolder(path.substr(begin, end - begin), folder)) {
            found = {begin, end};
            any = true;
        }
        begin = end + 1;
    }
    return any;
}

} // namespace

std::wstring PathWithFolder(const std::wstring& path, const std::wstring& folder, bool& added)
{
    Element ignored{};
    added = !folder.empty() && !FindLast(path, folder, ignored);
    if (!added) return path;
    if (path.empty()) return folder;
    // A trailing semicolon stays last, so that taking the folder off with
    // the separator before it gives the same text back.
    if (path.back() == L';') return path + folder + L';';
    return path + L';' + folder;
}

std::wstring PathWithoutFolder(const std::wstring& path, const std::wstring& folder, bool& removed)
{
    Element found{};
    removed = !folder.empty() && FindLast(path, folder, found);
    if (!removed) return path;
    // The separator before the folder goes with it; the first element takes
    // the one after it instead.
    if (found.begin > 0) return path.substr(0, found.begin - 1) + path.substr(found.end);
    return found.end < path.size() ? path.substr(found.end + 1) : std::wstring();
}
