#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/network_drives.h"
#include "platform/system_facts.h"
#include "platform/translations.h"
#include "tools/cli/cli_services.h"

// `lumora-cli drives ...`: the network drive letters.

// What the service takes at most, for a share's user name ("DOMAIN\user")
// and its password. It states no limit of its own; this bound is generous,
// and longer input is refused rather than cut.
constexpr size_t kShareUserLimit = 255;
constexpr size_t kSharePasswordLimit = 255;

// A drives command line, read and checked before any drive is touched.
struct DriveCommand {
    enum Verb { kList, kConnect, kDisconnect, kRestore } verb = kList;
    bool help = false;
    bool json = false;      // kList
    char letter = 0;        // kConnect, kDisconnect
    std::string remotePath; // kConnect: "\\host\share"
    std::string user;       // kConnect: empty for a guest
    bool session = false;   // kConnect
    bool force = false;     // kDisconnect
};

// The words after "drives". kSuccess, or kUsage with the reason on standard error.
int ReadDriveCommand(const std::vector<std::string>& words, DriveCommand& command);

// The letters that carry network shares, Z first: a line each, its words in
// `catalog`'s language, or as JSON, the same in every language.
void PrintDriveList(FILE* out, NetworkDrives& drives, bool json, const Catalog* catalog);

// Run elevated, a drive is mapped in the administrator's own session, which
// Explorer does not see: one line that says so, before `drives connect`.
void WarnWhenElevated(FILE* err, SystemFacts& facts);

// Reads the command line, then acts on the user's drive letters. Exit status
// as for the other commands.
int RunDriveCommand(const std::vector<std::string>& words, const CliServices& services);
