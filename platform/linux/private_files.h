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
// file is made afresh and never through a link planted at its name. False,
// with the reason, when any write, the flush to the disk, the close or the
// move fails (a full or read-only disk); `file` is as it was then.
bool ReplaceFile(const std::string& file, const std::string& contents, std::string& reason);

// The same in two steps, for a change that must go together with another:
// the new file is written and flushed beside `file` (false, with the reason,
// when it cannot be; nothing is left behind then), then moved into place or
// dropped.
bool StageReplacement(const std::string& file, const std::string& contents, std::string& reason);
bool CommitReplacement(const std::string& file, std::string& reason);
void DropReplacement(const std::string& file);
