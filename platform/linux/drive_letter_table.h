#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/linux/private_files.h"
#include "platform/share_names.h"

// Linux has no drive letters, so we keep them: a per-user table of which
// letter carries which share. Connections remembered for later logons live
// in the user's configuration folder, the others for the session in the
// runtime folder, marked with the session they belong to. No password is
// ever written here.
struct LetterEntry {
    char letter;
    SharePath path;
    std::string userName; // as given: empty, "user" or "DOMAIN\user"
    bool remembered;
};

class DriveLetterTable {
public:
    DriveLetterTable(std::string sessionFile, std::string rememberedFile);
    static DriveLetterTable ForCurrentUser();

    // Session letters count only in the session that made them: the
    // runtime folder may outlive it (GLib's fallback is the cache folder,
    // and a lingering user keeps $XDG_RUNTIME_DIR). `currentSession` gives
    // the session's identity, empty when there is none.
    void TieSessionTo(std::function<std::string()> currentSession);
    // How a rewritten record is moved into place: rename(2) unless a test
    // stands in for it.
    void MoveFilesWith(FileMove move);

    // Each file is read afresh: the window and the companion may both change it.
    bool Find(char letter, LetterEntry& entry) const;
    std::vector<LetterEntry> All() const;
    std::vector<LetterEntry> Remembered() const;
    bool Add(const LetterEntry& entry, std::string& reason);

    // Drops the letter: its session entry, and its remembered one too when
    // `forget`. In two steps, so that the records change only together with
    // the mount: StageRemoval writes the new records beside the old ones
    // (false, with the reason, when they cannot be written; nothing changed
    // then), and CommitRemoval puts them in place, or DropRemoval leaves the
    // old ones.
    struct StagedRecords {
        std::vector<std::string> files;
    };
    bool StageRemoval(char letter, bool forget, StagedRecords& staged, std::string& reason) const;
    bool CommitRemoval(const StagedRecords& staged, std::string& reason) const;
    void DropRemoval(const StagedRecords& staged) const;

private:
    std::vector<LetterEntry> Read(const std::string& file, bool remembered) const;
    std::string Text(const std::string& file, const std::vector<LetterEntry>& entries) const;

    std::string CurrentSession() const;

    std::string sessionFile_;
    std::string rememberedFile_;
    std::function<std::string()> currentSession_;
    FileMove move_ = RenameFile;
};
