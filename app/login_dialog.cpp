#include "app/login_dialog.h"

#include <cstring>

#include "app/windows_version_name.h"
#include "platform/secret_memory.h"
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

void ShowLoginDialog(LumoraSession& session, DialogServices& dialogs, SystemFacts& facts, const char* defaultUserName)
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

    LoginAnswer answer{};
    if (dialogs.RunLoginDialog({initialUser, userNameEnabled}, answer) != 0) {
        CopyTextField(session.selectionContext.userName, answer.userName);
        CopyTextField(session.selectionContext.password, answer.password);
    }
    WipeSecret(answer.password);
}
