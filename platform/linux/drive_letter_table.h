#pragma once

#include <string>
#include <vector>

#include "platform/linux/share_names.h"

// Linux has no drive letters, so we keep them: a per-user table of which
// letter carries which share. Connections remembered for later logons live
// in the user's configuration folder, the others for the session in the
// runtime folder. No password is ever written here.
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

    // Each file is read afresh: the window and the companion may both change it.
    bool Find(char letter, LetterEntry& entry) const;
    std::vector<LetterEntry> All() const;
    std::vector<LetterEntry> Remembered() const;
    bool Add(const LetterEntry& entry, std::string& reason);
    // Drops the session entry; the remembered one too when `forget`.
    void Remove(char letter, bool forget);

private:
    std::vector<LetterEntry> Read(const std::string& file, bool remembered) const;
    bool Write(const std::string& file, const std::vector<LetterEntry>& entries, std::string& reason) const;

    std::string sessionFile_;
    std::string rememberedFile_;
};
