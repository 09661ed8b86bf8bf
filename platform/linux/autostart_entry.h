#pragma once

#include <string>

// The XDG autostart entry that restores the remembered drive letters when
// the user logs in, by running the companion's restore command.
class AutostartEntry {
public:
    explicit AutostartEntry(std::string file);
    static AutostartEntry ForCurrentUser(); // ~/.config/autostart/varnel-lumora-drives.desktop

    bool Enable(const std::string& companionPath);
    void Disable();
    const std::string& File() const { return file_; }

private:
    std::string file_;
};

// The companion program next to the running one, or its bare name.
std::string CompanionPath();
std::string CompanionPathFor(const std::string& programPath);
// A path as one argument of a desktop entry's Exec line.
std::string QuotedExecArgument(const std::string& argument);
// A path as a desktop entry's TryExec value.
std::string EscapedEntryValue(const std::string& value);
