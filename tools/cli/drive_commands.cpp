#include "tools/cli/drive_commands.h"

#include <cctype>
#include <cstring>

#include "platform/share_names.h"
#include "platform/translations.h"
#include "tools/cli/cli_status.h"
#include "tools/cli/command_help.h"
#include "tools/cli/json_text.h"
#include "tools/cli/password_input.h"
#include "tools/cli/utf8_text.h"

namespace {

// Five tries have four pauses between them, so a letter that stays out of reach can cost 12
// seconds of waiting besides the tries themselves.
constexpr int kRestoreAttempts = 5;
constexpr int kRestorePauseMilliseconds = 3000;

// Takes "z" or "z:" and gives 'Z'; "zz", "z:\" and "1" are refused and leave `letter` as it was.
bool ParseLetter(const std::string& text, char& letter)
{
    const bool plain = text.size() == 1 || (text.size() == 2 && text[1] == ':');
    // The cast matters: isalpha and toupper are undefined for a negative char, which a byte above
    // 0x7F can be. The size test comes first, so an empty word is never indexed.
    if (!plain || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return true;
}

bool IsHelpOption(const std::string& word)
{
    return word == "--help" || word == "-h";
}

// Reached with no words or with a first word that starts with "--", so a verb after --json ends
// here as wrong usage too.
int ReadList(const std::vector<std::string>& words, DriveCommand& command)
{
    for (const std::string& word : words) {
        if (word != "--json")
            return Usage(TranslateFilled("drives takes only --json, or a drives command: {1}", {word}));
        command.json = true;
    }
    return kSuccess;
}

int ReadConnect(const std::vector<std::string>& words, DriveCommand& command)
{
    std::vector<std::string> positional;
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "--user") {
            if (i + 1 == words.size()) return Usage(Translate("--user needs a user name"));
            command.user = words[++i];
        } else if (words[i] == "--session") {
            command.session = true;
        } else if (words[i].compare(0, 2, "--") == 0) {
            return Usage(TranslateFilled("{1} has no option {2}", {"drives connect", words[i]}));
        } else {
            positional.push_back(words[i]);
        }
    }
    if (positional.size() != 2 || !ParseLetter(positional[0], command.letter)) {
        return Usage(Translate("drives connect takes a letter and \\\\host\\share"));
    }
    SharePath path;
    std::string reason;
    if (!ParseRemotePath(positional[1].c_str(), path, reason)) return Usage(Translate(reason.c_str()));
    // The service takes share names as UTF-8; other bytes would fail there, and oddly.
    if (!IsValidUtf8(path.share.c_str())) {
        return Usage(Translate("The share name of the network path is not valid UTF-8."));
    }
    if (command.user.size() > kShareUserLimit) {
        return Usage(TranslateFilled("a share's user name has at most {1} bytes", {std::to_string(kShareUserLimit)}));
    }
    command.remotePath = positional[1];
    return kSuccess;
}

int ReadDisconnect(const std::vector<std::string>& words, DriveCommand& command)
{
    std::vector<std::string> positional;
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "--force") {
            command.force = true;
        } else if (words[i].compare(0, 2, "--") == 0) {
            return Usage(TranslateFilled("{1} has no option {2}", {"drives disconnect", words[i]}));
        } else {
            positional.push_back(words[i]);
        }
    }
    if (positional.size() != 1 || !ParseLetter(positional[0], command.letter)) {
        return Usage(Translate("drives disconnect takes a letter"));
    }
    return kSuccess;
}

// Takes `success` untranslated and looks it up only when it is printed; a failure's reason is left
// for Fail to translate.
int Report(const DriveResult& result, const char* success)
{
    if (!result.succeeded) return Fail(result.reason);
    std::printf("%s\n", Translate(success));
    return kSuccess;
}

int Connect(const CliServices& services, const DriveCommand& command)
{
    WarnWhenElevated(stderr, services.facts); // before any password, so that the user can stop here
    // Room for one character past the limit, to tell a long password from a cut one.
    char password[kSharePasswordLimit + 1] = {};
    if (!command.user.empty()) {
        const std::string prompt = TranslateFilled("Password for {1}: ", {PrintableText(command.user.c_str())});
        const PasswordRead read = services.passwords.Read(prompt.c_str(), password, sizeof password);
        if (read == PasswordRead::kTooLong) {
            std::memset(password, 0, sizeof password);
            return Fail(TranslateFilled("The password is too long: a share's password has at most {1} bytes.",
                                        {std::to_string(kSharePasswordLimit)}));
        }
        if (read == PasswordRead::kNoPrompt) return kFailure; // the reason is given where it was refused
        if (read == PasswordRead::kMissing) password[0] = '\0';
    }
    const DriveResult result =
        services.drives.Connect(command.letter, command.remotePath.c_str(), {command.user.c_str(), password},
                                command.session ? 0 : kConnectRemember);
    std::memset(password, 0, sizeof password);
    return Report(result, CatalogText("Successfully mapped drive."));
}

// Why a letter is not known now, as its service says; empty when every
// remembered letter's service answers.
std::string UnknownStateReason(NetworkDrives& drives)
{
    for (char letter = 'Z'; letter >= 'A'; --letter) {
        if (drives.DriveType(letter) != kDriveRemote) continue;
        const DriveResult known = drives.ConnectionKnown(letter);
        if (!known.succeeded) return known.reason;
    }
    return {};
}

int Restore(const CliServices& services)
{
    const int failed = services.rememberedDrives.Restore(kRestoreAttempts, kRestorePauseMilliseconds);
    if (failed == 0) return kSuccess;
    // Translators: {1} is how many of the drive letters remembered for a
    // logon could not be connected again.
    const std::string message = TranslatePluralFilled("{1} remembered drive letter could not be connected.",
                                                      "{1} remembered drive letters could not be connected.",
                                                      static_cast<unsigned long>(failed), {std::to_string(failed)});
    std::fprintf(stderr, "%s\n", message.c_str());
    // The cause, as the other drive commands name it, when it is the service.
    const std::string reason = UnknownStateReason(services.drives);
    return reason.empty() ? kFailure : Fail(reason);
}

// A letter with no connection to show: remembered for later, or not known
// now, and why.
std::string StateOf(NetworkDrives& drives, char letter, const Catalog* catalog)
{
    const DriveResult known = drives.ConnectionKnown(letter);
    if (known.succeeded) return TranslateIn(catalog, CatalogText("(remembered, not connected now)"));
    return std::string(TranslateIn(catalog, CatalogText("(not known now)"))) + " " + known.reason;
}

// A letter without a connection whose state is not known now is neither
// connected nor not: null, as the text's "(not known now)".
std::string DriveJson(NetworkDrives& drives, char letter, const char* remotePath)
{
    const char letterText[2] = {letter, '\0'};
    const char* connected = remotePath != nullptr                      ? "true"
                            : drives.ConnectionKnown(letter).succeeded ? "false"
                                                                       : "null";
    return std::string("{\"letter\": ") + JsonString(letterText) +
           ", \"remotePath\": " + (remotePath != nullptr ? JsonString(remotePath) : "null") +
           ", \"connected\": " + connected + "}";
}

} // namespace

void WarnWhenElevated(FILE* err, SystemFacts& facts)
{
    if (facts.IsElevated() == 0) return;
    std::fprintf(err, "lumora-cli: %s\n", Translate("run as administrator, the drive will be hidden from Explorer"));
}

int ReadDriveCommand(const std::vector<std::string>& words, DriveCommand& command)
{
    // Starts from the defaults, so nothing from an earlier use of `command` survives.
    command = DriveCommand{};
    // Help is looked for in every word before anything is checked, so "drives connect --help"
    // succeeds although the letter and the share are missing.
    for (const std::string& word : words) command.help = command.help || IsHelpOption(word);
    if (command.help) {
        // Picks the topic to explain; an unknown verb falls back to kList, whose topic "drives"
        // covers all the drives commands.
        command.verb = words.empty() || IsHelpOption(words[0]) ? DriveCommand::kList
                       : words[0] == "connect"                 ? DriveCommand::kConnect
                       : words[0] == "disconnect"              ? DriveCommand::kDisconnect
                       : words[0] == "restore"                 ? DriveCommand::kRestore
                                                               : DriveCommand::kList;
        return kSuccess;
    }
    if (words.empty() || words[0].compare(0, 2, "--") == 0) return ReadList(words, command);
    const std::string& verb = words[0];
    if (verb == "connect") {
        command.verb = DriveCommand::kConnect;
        return ReadConnect(words, command);
    }
    if (verb == "disconnect") {
        command.verb = DriveCommand::kDisconnect;
        return ReadDisconnect(words, command);
    }
    if (verb == "restore") {
        command.verb = DriveCommand::kRestore;
        return words.size() == 1 ? kSuccess : Usage(Translate("drives restore takes no arguments"));
    }
    return Usage(TranslateFilled("unknown drives command: {1}", {verb}));
}

void PrintDriveList(FILE* out, NetworkDrives& drives, bool json, const Catalog* catalog)
{
    std::vector<std::string> entries;
    for (char letter = 'Z'; letter >= 'A'; --letter) {
        char remote[512] = {};
        const bool connected = drives.GetConnection(letter, remote, sizeof remote) != 0;
        if (!connected && drives.DriveType(letter) != kDriveRemote) continue;
        if (json) {
            entries.push_back(DriveJson(drives, letter, connected ? remote : nullptr));
        } else {
            std::fprintf(out, "%c:  %s\n", letter,
                         connected ? PrintableText(remote).c_str() : StateOf(drives, letter, catalog).c_str());
        }
    }
    if (!json) return;
    JsonDocument document;
    document.Add("drives", JsonArray(entries));
    std::fputs(document.Text().c_str(), out);
}

int RunDriveCommand(const std::vector<std::string>& words, const CliServices& services)
{
    DriveCommand command;
    const int read = ReadDriveCommand(words, command);
    if (read != kSuccess) return read;
    if (command.help) {
        static const char* const kTopics[] = {"drives", "drives connect", "drives disconnect", "drives restore"};
        PrintCommandHelp(stdout, kTopics[command.verb]);
        return kSuccess;
    }
    NetworkDrives& drives = services.drives;
    switch (command.verb) {
    case DriveCommand::kList: PrintDriveList(stdout, drives, command.json, UserCatalog()); return kSuccess;
    case DriveCommand::kConnect: return Connect(services, command);
    case DriveCommand::kDisconnect:
        return Report(drives.Disconnect(command.letter, true, command.force),
                      CatalogText("Successfully unmapped drive."));
    case DriveCommand::kRestore: return Restore(services);
    }
    return kFailure;
}
