#include "platform/linux/drive_letter_table.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/linux/private_files.h"
#include "platform/linux/user_folders.h"

namespace {

constexpr const char* kFolderName = "/varnel-lumora";
constexpr const char* kSessionMark = "session\t";

std::string FolderOf(const std::string& file)
{
    return file.substr(0, file.rfind('/'));
}

// One line an entry: the letter, the remote path and the user name,
// separated by tabs.
bool ParseLine(const std::string& line, bool remembered, LetterEntry& entry)
{
    std::istringstream fields(line);
    std::string letter, path, user;
    if (!std::getline(fields, letter, '\t') || !std::getline(fields, path, '\t')) return false;
    std::getline(fields, user);
    if (letter.size() != 1 || !std::isupper(static_cast<unsigned char>(letter[0]))) return false;
    std::string reason;
    if (!ParseRemotePath(path.c_str(), entry.path, reason)) return false;
    // GIO takes share names as UTF-8 and asserts on anything else.
    if (!g_utf8_validate(entry.path.share.c_str(), -1, nullptr)) return false;
    if (user.find_first_of("\t\r\n") != std::string::npos) return false;
    entry.letter = letter[0];
    entry.userName = user;
    entry.remembered = remembered;
    return true;
}

void RemoveLetter(std::vector<LetterEntry>& entries, char letter)
{
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [letter](const LetterEntry& e) { return e.letter == letter; }),
        entries.end());
}

} // namespace

DriveLetterTable::DriveLetterTable(std::string sessionFile, std::string rememberedFile)
    : sessionFile_(std::move(sessionFile)), rememberedFile_(std::move(rememberedFile))
{}

void DriveLetterTable::TieSessionTo(std::function<std::string()> currentSession)
{
    currentSession_ = std::move(currentSession);
}

void DriveLetterTable::MoveFilesWith(FileMove move)
{
    move_ = std::move(move);
}

std::string DriveLetterTable::CurrentSession() const
{
    std::string session = currentSession_ ? currentSession_() : "";
    for (unsigned char c : session) {
        // The identity has to fit on the file's first line, so one with a control character counts
        // as none, and Read then drops the session letters.
        if (c < 0x20 || c == 0x7F) return "";
    }
    return session;
}

DriveLetterTable DriveLetterTable::ForCurrentUser()
{
    return {RuntimeFolder() + kFolderName + "/session-drives", ConfigFolder() + kFolderName + "/remembered-drives"};
}

bool DriveLetterTable::Find(char letter, LetterEntry& entry) const
{
    for (const LetterEntry& e : All()) {
        if (e.letter == letter) {
            entry = e;
            return true;
        }
    }
    return false;
}

std::vector<LetterEntry> DriveLetterTable::All() const
{
    std::vector<LetterEntry> entries = Read(sessionFile_, false);
    for (const LetterEntry& remembered : Read(rememberedFile_, true)) {
        // A letter in both files is listed once, with the session entry winning: session Z with
        // remembered Y and Z gives the session's Z, then Y.
        const bool inSession = std::any_of(entries.begin(), entries.end(),
                                           [&](const LetterEntry& e) { return e.letter == remembered.letter; });
        if (!inSession) entries.push_back(remembered);
    }
    return entries;
}

std::vector<LetterEntry> DriveLetterTable::Remembered() const
{
    return Read(rememberedFile_, true);
}

bool DriveLetterTable::Add(const LetterEntry& entry, std::string& reason)
{
    const std::string& file = entry.remembered ? rememberedFile_ : sessionFile_;
    if (entry.userName.find_first_of("\t\r\n") != std::string::npos) {
        reason = "The user name is not acceptable.";
        return false;
    }
    std::vector<LetterEntry> entries = Read(file, entry.remembered);
    RemoveLetter(entries, entry.letter);
    entries.push_back(entry);
    std::string why;
    if (!MakePrivateFolder(FolderOf(file), why) || !StageReplacement(file, Text(file, entries), why) ||
        !CommitReplacement(file, why, move_)) {
        reason = "The drive letter could not be recorded. " + why;
        return false;
    }
    return true;
}

bool DriveLetterTable::StageRemoval(char letter, bool forget, StagedRecords& staged, std::string& reason) const
{
    staged.files.clear();
    for (const auto& [file, remembered] : {std::pair{sessionFile_, false}, std::pair{rememberedFile_, true}}) {
        if (remembered && !forget) continue;
        std::vector<LetterEntry> entries = Read(file, remembered);
        const size_t before = entries.size();
        RemoveLetter(entries, letter);
        // A file without the letter is not staged, so the commit leaves it as it is. If neither
        // file has it, the removal succeeds with nothing staged.
        if (entries.size() == before) continue;
        if (!StageReplacement(file, Text(file, entries), reason)) {
            // The file that failed is not in the list yet, so this undoes only a session file
            // staged before it.
            DropRemoval(staged);
            staged.files.clear();
            return false;
        }
        staged.files.push_back(file);
    }
    return true;
}

bool DriveLetterTable::CommitRemoval(const StagedRecords& staged, std::string& reason) const
{
    for (size_t i = 0; i < staged.files.size(); ++i) {
        if (!CommitReplacement(staged.files[i], reason, move_)) {
            for (size_t rest = i + 1; rest < staged.files.size(); ++rest) DropReplacement(staged.files[rest]);
            return false;
        }
    }
    return true;
}

void DriveLetterTable::DropRemoval(const StagedRecords& staged) const
{
    for (const std::string& file : staged.files) DropReplacement(file);
}

std::vector<LetterEntry> DriveLetterTable::Read(const std::string& file, bool remembered) const
{
    std::vector<LetterEntry> entries;
    std::string reason;
    if (!CheckPrivateFolder(FolderOf(file), reason)) return entries;
    // A file that cannot be read holds no letters, as a missing one.
    std::string contents;
    if (!ReadRegularFile(file, contents)) return entries;
    std::istringstream in(contents);
    std::string line;
    // The session file opens with the session it belongs to; another's
    // letters went with it.
    std::string sessionLine;
    if (!remembered && !std::getline(in, sessionLine)) return entries;
    while (std::getline(in, line)) {
        LetterEntry entry{};
        if (ParseLine(line, remembered, entry)) entries.push_back(entry);
    }
    // Asked only when there are letters: finding the session loads GIO.
    if (!remembered && !entries.empty()) {
        const std::string session = CurrentSession();
        if (session.empty() || sessionLine != kSessionMark + session) entries.clear();
    }
    return entries;
}

std::string DriveLetterTable::Text(const std::string& file, const std::vector<LetterEntry>& entries) const
{
    std::string text = file == sessionFile_ ? kSessionMark + CurrentSession() + "\n" : "";
    for (const LetterEntry& e : entries) {
        // Add refuses user names with tabs or line breaks, which keeps the three fields separable
        // when ParseLine reads them back.
        text += std::string(1, e.letter) + '\t' + RemotePathText(e.path) + '\t' + e.userName + '\n';
    }
    return text;
}
