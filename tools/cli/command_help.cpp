#include "tools/cli/command_help.h"

#include <cstring>
#include <string>

#include "platform/translations.h"

namespace {

// One command's help. The synopsis is printed as it stands and only the description is translated,
// so the words a user must type are the same in every language.
struct HelpEntry {
    // What Covers compares a topic with; a subcommand has its group's name, a space and its own.
    const char* command;
    const char* synopsis;
    const char* description; // lines, each ended by '\n'
};

const HelpEntry kEntries[] = {
    {"discover", "discover [--json] [--in-turn]",
     CatalogText("List the devices that answer: name, IP, netmask,\n"
                 "gateway, DHCP and the local address they answered on.\n"
                 "Every local address is heard at once; --in-turn hears\n"
                 "them one after another (about a second each), to\n"
                 "compare.\n")},
    {"volumes", "volumes IP [--json]", CatalogText("List the device's volumes, one a line.\n")},
    {"domain", "domain IP [--json]", CatalogText("Print the device's domain or workgroup.\n")},
    {"ssl", "ssl IP [--json]",
     CatalogText("Print the device's answer on whether its web\n"
                 "interface uses https.\n")},
    {"login", "login IP [USER]",
     CatalogText("Check an administrator login (USER, at most 16\n"
                 "bytes, defaults to the default administrator).\n"
                 "The password is read from standard input, or asked\n"
                 "for without echo.\n")},
    {"set-ip", "set-ip IP NEW NETMASK [GATEWAY] [--force]",
     CatalogText("Give the device a static address. The addresses\n"
                 "are checked as the window's Apply checks them,\n"
                 "then it logs in as administrator: the default\n"
                 "credentials, and only when the device refuses them\n"
                 "the password from standard input or a prompt.\n"
                 "NEW held by another device that answers is refused\n"
                 "(--force: given all the same).\n")},
    {"dhcp", "dhcp IP", CatalogText("Make the device take its address by DHCP (same login).\n")},
    {"open", "open IP [--print]",
     CatalogText("Open the device's web interface in the default\n"
                 "browser (or xdg-open), over https when its ssl\n"
                 "answer asks for it, after its web server answered\n"
                 "a connection; --print writes the address instead.\n")},
    {"admin-password set", "admin-password set",
     CatalogText("Keep the default administrator password, tried\n"
                 "before any is asked, in the desktop's keyring. It\n"
                 "is read from standard input, or asked for without\n"
                 "echo; at most 16 bytes.\n")},
    {"admin-password forget", "admin-password forget",
     CatalogText("Take it out of the keyring: the default is then\n"
                 "an empty password again.\n")},
    {"drives", "drives [--json]", CatalogText("List the drive letters that carry network shares.\n")},
    {"drives connect", "drives connect LETTER \\\\HOST\\SHARE [--user [DOMAIN\\]USER] [--session]",
     CatalogText("Connect a share to a letter, remembered for later\n"
                 "logons unless --session. With --user the password\n"
                 "is read from standard input, or asked for without\n"
                 "echo; without it the share is used as a guest.\n"
                 "USER and the password have at most 255 bytes.\n")},
    {"drives disconnect", "drives disconnect LETTER [--force]",
     CatalogText("Drop a letter's connection (--force: even with\n"
                 "files open) and forget it for later logons.\n")},
    {"drives restore", "drives restore",
     CatalogText("Connect the remembered letters again, as at a new\n"
                 "logon (an autostart entry runs this).\n")},
};

const char* const kIntroduction = CatalogText(
    "Usage: lumora-cli [--trace] COMMAND [ARGUMENTS]\n"
    "       lumora-cli COMMAND --help | --help | --version | -V\n"
    "\n"
    "Finds the storage devices on the local networks and changes their settings.\n"
    "The device commands first run a discovery (about one second per local\n"
    "address), then act on the device whose IP address is given, as the window\n"
    "does.\n"
    "\n"
    "Commands:\n");

const char* const kOptions = CatalogText(
    "Options:\n"
    "  --json                One JSON document on standard output instead of\n"
    "                        text; its \"version\" member names its shape.\n"
    "  --trace               Also write the protocol's trace lines to standard error.\n"
    "  --help                Show this text, or with a command its own part.\n"
    "  --version, -V         Show the program's version.\n"
    "\n");

const char* const kExitStatus = CatalogText(
    "Exit status: 0 on success, 2 on wrong usage, 3 when no device answered at\n"
    "the address (or it fell silent), 4 when the device refused the login, 5\n"
    "when the device answers but its web server does not (open), and 1 on any\n"
    "other failure (the system refused, an order was not taken, the output\n"
    "cannot be written).\n");

// Counted from the start of the line, so it includes the two spaces before a synopsis.
constexpr size_t kDescriptionColumn = 24;

// "  SYNOPSIS            first line of the description", the rest beneath.
void PrintEntry(FILE* out, const HelpEntry& entry)
{
    const char* description = Translate(entry.description);
    std::string text = std::string("  ") + entry.synopsis;
    // At least two spaces must part the columns. "volumes IP [--json]" takes 21 characters with
    // its indent and 23 with the gap, so it fits and is padded by 3. "admin-password forget" takes
    // 23 and would need 25, so its description starts on the next line.
    if (text.size() + 2 > kDescriptionColumn) {
        text += "\n";
        text.append(kDescriptionColumn, ' ');
    } else {
        text.append(kDescriptionColumn - text.size(), ' ');
    }
    // Each round copies one line together with its '\n'; an empty description adds nothing.
    for (const char* line = description; *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        // A last line without '\n' ends at its last character: the copy below takes the rest, and
        // the next start falls on the terminator, which ends the loop. The line has at least one
        // character here, so the subtraction stays inside the text.
        if (end == nullptr) end = line + std::strlen(line) - 1;
        // The first line got its padding above, with the synopsis.
        if (line != description) text.append(kDescriptionColumn, ' ');
        text.append(line, static_cast<size_t>(end - line) + 1);
        line = end + 1;
    }
    std::fputs(text.c_str(), out);
}

// True when the command is the topic or begins with it as whole words: "drives" covers "drives
// connect", but "drive" does not cover "drives", where an 's' follows. An empty topic covers
// nothing in the table, as no command there begins with a space.
bool Covers(const char* topic, const char* command)
{
    const size_t length = std::strlen(topic);
    // The prefix is compared first: only when it is equal is the command known to be long enough
    // for command[length] to be read.
    return std::strncmp(command, topic, length) == 0 && (command[length] == '\0' || command[length] == ' ');
}

} // namespace

void PrintHelp(FILE* out)
{
    std::fputs(Translate(kIntroduction), out);
    for (const HelpEntry& entry : kEntries) PrintEntry(out, entry);
    std::fputs("\n", out);
    std::fputs(Translate(kOptions), out);
    std::fputs(Translate(kExitStatus), out);
}

// Goes through the table twice, so that the synopses stand together above the descriptions.
bool PrintCommandHelp(FILE* out, const char* command)
{
    // Chooses between "Usage:" and "or:". Still true after the loop, it means that no entry
    // matched and nothing was written, which leaves the output free for the caller's own message.
    bool first = true;
    for (const HelpEntry& entry : kEntries) {
        if (!Covers(command, entry.command)) continue;
        std::fputs(Translate(first ? "Usage: lumora-cli " : "   or: lumora-cli "), out);
        std::fputs(entry.synopsis, out);
        std::fputs("\n", out);
        first = false;
    }
    if (first) return false;
    std::fputs("\n", out);
    for (const HelpEntry& entry : kEntries) {
        if (Covers(command, entry.command)) PrintEntry(out, entry);
    }
    std::fputs("\n", out);
    std::fputs(Translate(kExitStatus), out);
    return true;
}
