#pragma once

#include <functional>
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

// How a new file is moved into place: 0, or the error of the move.
using FileMove = std::function<int(const std::string& from, const std::string& to)>;
int RenameFile(const std::string& from, const std::string& to);

// The same in two steps, for a change that must go together with another:
// the new file is written and flushed beside `file` (false, with the reason,
// when it cannot be; nothing is left behind then), then moved into place or
// dropped. A move refused while the system holds the name (EBUSY) is tried
// again a few times before it counts as failed.
bool StageReplacement(const std::string& file, const std::string& contents, std::string& reason);
bool CommitReplacement(const std::string& file, std::string& reason, const FileMove& move = RenameFile);
void DropReplacement(const std::string& file);

// The whole of `file`, when it is a regular file. Anything else in its place
// (a FIFO, a device, a folder) is false without waiting on it, as is a
// file that cannot be opened or read.
bool ReadRegularFile(const std::string& file, std::string& contents);
