#include "app/login_dialog.h"

#include <cstring>

#include "app/windows_version_name.h"
#include "platform/translations.h"
#include "platform/secret_memory.h"
#include "protocol/device_list.h"
#include "protocol/bounded_text.h"
#include "protocol/selection_context.h"

namespace {

// Old Windows of the 9x family had one logon user and no other to offer.
bool LogonNameIsTheOnlyChoice(SystemFacts& facts)
{
    const char* version = GetWindowsVersionName(facts);
    return std::strstr(version, "ME") != nullptr || std::strstr(version, "98") != nullptr;
}

} // namespace

std::string DeviceLoginPurpose(const DeviceList& deviceList, const char* ipText)
{
    const DeviceRecord* record = FindDeviceByAddress(deviceList, ipText);
    // The address follows in brackets only when there is a name to show.
    const std::string device = record != nullptr && record->name[0] != '\0'
                                   ? std::string(record->name) + " (" + ipText + ")"
                                   : std::string(ipText);
    // Translators: {1} is the device's name with its IP address in
    // parentheses, or its IP address alone.
    return TranslateFilled("Administrator login for the device {1}", {device});
}

std::string ShareLoginPurpose(const std::string& remoteName)
{
    // Translators: {1} is the share's network path, \\host\share.
    return TranslateFilled("Login for the share {1}", {remoteName});
}

int ShowLoginDialog(LumoraSession& session, DialogServices& dialogs, SystemFacts& facts, const char* defaultUserName,
                    const std::string& purpose)
{
    char initialUser[kLoginTextSize] = {};
    bool userNameEnabled = true;
    if (session.adminLogin != 0) {
        CopyTextField(initialUser, defaultUserName);
        userNameEnabled = false;
    } else if (LogonNameIsTheOnlyChoice(facts)) {
        char logonName[128] = {};
        if (facts.LogonName(logonName, sizeof logonName)) CopyTextField(initialUser, logonName);
        userNameEnabled = false;
    }

    // A user name that cannot be changed is not reached by the keyboard,
    // so a screen reader says it with what the login is for.
    const std::string spokenPurpose = userNameEnabled || initialUser[0] == '\0' || purpose.empty()
                                          ? purpose
                                          // Translators: spoken, not shown: {1} is what the login is for
                                          // ("Login for the share ..."), {2} the user name.
                                          : TranslateFilled("{1}, user {2}", {purpose, initialUser});
    LoginAnswer answer{};
    const int accepted = dialogs.RunLoginDialog({initialUser, userNameEnabled, spokenPurpose.c_str()}, answer);
    if (accepted != 0) {
        CopyTextField(session.selectionContext.userName, answer.userName);
        CopyTextField(session.selectionContext.password, answer.password);
    }
    WipeSecret(answer.password);
    return accepted != 0 ? 1 : 0;
}
