// PATH as a list of folders separated by semicolons: one folder added at
// the end, and taken off again so that the value is as it was before.
#pragma once

#include <string>

// PATH with `folder` as its last element, or `path` itself when
// a folder that Windows takes for the same (case and trailing backslashes
// aside) is already there; `added` says which.
std::wstring PathWithFolder(const std::wstring& path, const std::wstring& folder, bool& added);

// PATH without the last element that is `folder`, and without the separator
// added with it; the other elements, empty ones too, stay as they are.
std::wstring PathWithoutFolder(const std::wstring& path, const std::wstring& folder, bool& removed);
