#pragma once

#include <string>

// Our records live in folders of the user's own. A folder that another user
// owns, or that others may reach, is refused: they could plant or read what
// we write there.
bool CheckPrivateFolder(const std::string& folder, std::string& reason);
// Makes the folder (and missing parents) for the user alone, then checks it.
bool MakePrivateFolder(const std::string& folder, std::string& reason);

// Replaces `file` whole by `contents` (mode 0600) through a new file beside
// it that is moved into place, so a reader never sees half of it. The new
// file is made afresh and never through a link planted at its name.
bool ReplaceFile(const std::string& file, const std::string& contents, std::string& reason);
