#include "platform/linux/autostart_entry.h"

#include <unistd.h>

#include "platform/linux/private_files.h"
#include "platform/linux/user_folders.h"

AutostartEntry::AutostartEntry(std::string file) : file_(std::move(file)) {}

AutostartEntry AutostartEntry::ForCurrentUser()
{
    return AutostartEntry(ConfigFolder() + "/autostart/varnel-lumora-drives.desktop");
}

bool AutostartEntry::Enable(const std::string& companionPath)
{
    for (unsigned char c : companionPath) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    if (!MakeFolders(file_.substr(0, file_.rfind('/')))) return false;
    const std::string text =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Varnel Lumora network drives\n"
        "Comment=Connects the remembered network drive letters\n"
        "Exec=" +
        QuotedExecArgument(companionPath) +
        " drives restore\n"
        // A removed package leaves the entry behind: then it runs nothing.
        "TryExec=" +
        EscapedEntryValue(companionPath) +
        "\n"
        "NoDisplay=true\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    std::string reason;
    return ReplaceFile(file_, text, reason);
}

void AutostartEntry::Disable()
{
    unlink(file_.c_str());
}

std::string CompanionPath()
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "lumora-cli";
    self[n] = '\0';
    return CompanionPathFor(self);
}

// Installed, both programs share the binary folder, and the entry names the
// installed companion; in a build tree it sits in tools/cli beside ui/qt.
std::string CompanionPathFor(const std::string& programPath)
{
    const std::string folder = programPath.substr(0, programPath.rfind('/'));
    for (const char* candidate : {"/lumora-cli", "/../../tools/cli/lumora-cli"}) {
        std::string path = folder + candidate;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return "lumora-cli";
}

// A value of a desktop entry as the file format escapes it: a backslash
// doubled (the rest of a path stands as it is).
std::string EscapedEntryValue(const std::string& value)
{
    std::string escaped;
    for (char c : value) {
        if (c == '\\') escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

// Desktop entries quote an argument in double quotes, with '"', '`', '$' and
// '\' escaped by a backslash; the file format escapes each backslash again,
// and a '%' is doubled so that it is not taken for a field code.
std::string QuotedExecArgument(const std::string& argument)
{
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$') {
            quoted += "\\\\";
            quoted.push_back(c);
        } else if (c == '\\') {
            quoted += "\\\\\\\\";
        } else if (c == '%') {
            quoted += "%%";
        } else {
            quoted.push_back(c);
        }
    }
    return quoted + "\"";
}
