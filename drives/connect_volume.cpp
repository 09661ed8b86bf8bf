#include "drives/connect_volume.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/exchange_progress.h"
#include "app/login_dialog.h"
#include "app/window_context.h"
#include "app/windows_version_name.h"
#include "drives/drive_inventory.h"
#include "drives/drive_mapping_box.h"
#include "platform/secret_memory.h"
#include "platform/translations.h"
#include "protocol/bounded_text.h"
#include "protocol/device_operations.h"
#include "protocol/selection_context.h"

namespace {

constexpr int kOldNtAttempts = 6;
// What the names may hold: the device's name, a volume name and the remote
// name composed of them, and a user name with its domain.
constexpr size_t kDeviceNameLimit = 63;
constexpr size_t kVolumeNameLimit = 255;
constexpr size_t kRemoteNameLimit = 255;
constexpr size_t kUserNameLimit = 259;
constexpr size_t kNetworkUserSize = 260;

const char* const kFailedText = CatalogText("Failed to map drive.");

// The connection attempts of one Connect, each with the busy indication
// while it runs, and the system's reason for the last refusal worth showing.
class Attempts {
public:
    Attempts(WindowContext& window, char letter, const std::string& remoteName)
        : window_(window), letter_(letter), remoteName_(remoteName)
    {}

    // userName and password nullptr: none given, the system's own.
    bool Run(const char* userName, const char* password, int flags)
    {
        if (userName != nullptr && std::strlen(userName) > kUserNameLimit) return false;
        NetworkDrives& drives = window_.Services().drives;
        BusyIndication busy(window_.View());
        const DriveResult result = drives.Connect(letter_, remoteName_.c_str(), {userName, password}, flags);
        if (result.succeeded != 0) return true;
        // Cancelling the system's prompt tells nothing about the share: the
        // refusal before it still stands.
        if (result.declined == 0) reason_ = result.reason;
        return false;
    }
    bool Run(const std::string& userName, const char* password, int flags)
    {
        return Run(userName.c_str(), password, flags);
    }

    WindowContext& Window() const { return window_; }
    const std::string& RemoteName() const { return remoteName_; }
    // Empty when no attempt was refused for a reason.
    const std::string& Reason() const { return reason_; }

private:
    WindowContext& window_;
    char letter_;
    const std::string& remoteName_;
    std::string reason_;
};

// How the attempts of one Connect ended.
enum class Connection { Made, Failed, Cancelled };

Connection MadeOrFailed(bool made)
{
    return made ? Connection::Made : Connection::Failed;
}

// false when the user cancelled the login.
bool AskForShareLogin(const Attempts& attempts)
{
    WindowContext& window = attempts.Window();
    return ShowLoginDialog(window.Session(), window.Dialogs(), window.Services().facts, "",
                           ShareLoginPurpose(attempts.RemoteName())) != 0;
}

// "Failed to map drive.", with the system's reason under it when there is one.
void ShowFailed(WindowContext& window, const std::string& reason)
{
    const std::string text = reason.empty() ? std::string(kFailedText) : std::string(kFailedText) + "\n" + reason;
    window.Dialogs().ShowMessage(text.c_str(), CatalogText("Error"), MessageIcon::Stop);
}

// "DOMAIN\user", or the user alone without a domain.
std::string WithDomain(const char* domain, const std::string& user)
{
    return domain[0] != '\0' ? std::string(domain) + "\\" + user : user;
}

std::string NetworkUserName(NetworkDrives& drives)
{
    char name[kNetworkUserSize] = {};
    return drives.CurrentUserName(name, sizeof name) ? std::string(name) : std::string();
}

// The old NT systems: the dialog first, then a few attempts with what was typed.
Connection ConnectOldNt(Attempts& attempts)
{
    if (!AskForShareLogin(attempts)) return Connection::Cancelled;
    const SelectionContext& selectionContext = attempts.Window().Session().selectionContext;
    for (int i = 0; i < kOldNtAttempts; ++i) {
        if (attempts.Run(selectionContext.userName, selectionContext.password, kConnectRemember)) {
            return Connection::Made;
        }
    }
    return Connection::Failed;
}

// Every other system: the domain's user with the user's own default password
// (or a guest without a domain), then once more as the system or the user says.
Connection ConnectWithDomain(Attempts& attempts, const char* versionName)
{
    WindowContext& window = attempts.Window();
    SelectionContext& selectionContext = window.Session().selectionContext;
    CopyTextField(selectionContext.domain, "");
    {
        ExchangeProgress progress(window.View(), AnswerText(), QuestionMilliseconds());
        QueryDomain(window.Session());
    }
    const char* domain = selectionContext.domain;
    NetworkDrives& drives = window.Services().drives;
    const bool first = domain[0] != '\0'
                           ? attempts.Run(WithDomain(domain, NetworkUserName(drives)), nullptr, kConnectRemember)
                           : attempts.Run("", "", kConnectRemember);
    if (first) return Connection::Made;
    if (std::strstr(versionName, "Vista") != nullptr) {
        // No user name and no password: the system tries the user's own
        // logon first and asks, in its own prompt, only when that is refused
        // (empty texts would mean a guest, which newer systems refuse).
        return MadeOrFailed(attempts.Run(nullptr, nullptr, kConnectRemember | kConnectInteractive));
    }
    if (!AskForShareLogin(attempts)) return Connection::Cancelled;
    return MadeOrFailed(
        attempts.Run(WithDomain(domain, selectionContext.userName), selectionContext.password, kConnectRemember));
}

void ShowMapped(WindowContext& window, int deviceRow)
{
    MainView& view = window.View();
    window.Dialogs().ShowMessage(CatalogText("Successfully mapped drive."), CatalogText("Confirm"),
                                 MessageIcon::Information);
    LumoraSession& session = window.Session();
    RefreshDriveInventory(session.driveInventory, window.Services().drives);
    FillDriveLetterList(view, session.driveInventory, window.Services().drives);
    ShowDeviceRowVolumes(view, session, window.Services().drives, deviceRow, true);
}

// The share's password is typed for one connection and kept for none.
struct SharePasswordWipe {
    explicit SharePasswordWipe(SelectionContext& selection) : selectionContext(selection) {}
    SharePasswordWipe(const SharePasswordWipe&) = delete;
    SharePasswordWipe& operator=(const SharePasswordWipe&) = delete;
    ~SharePasswordWipe() { WipeSecret(selectionContext.password); }

    SelectionContext& selectionContext;
};

} // namespace

void ConnectSelectedVolume(WindowContext& window)
{
    LumoraSession& session = window.Session();
    SelectionContext& selectionContext = session.selectionContext;
    const SharePasswordWipe wipe(selectionContext);
    MainView& view = window.View();
    session.adminLogin = 0;
    CopyTextField(selectionContext.userName, "");
    CopyTextField(selectionContext.password, "");
    const char* versionName = GetWindowsVersionName(window.Services().facts);

    const int deviceRow = view.SelectedRow(kDeviceTable);
    std::string deviceName;
    if (deviceRow != kNoRow) {
        CopyTextField(selectionContext.shareHost, view.CellText(kDeviceTable, deviceRow, kIpColumn).c_str());
        deviceName = view.CellText(kDeviceTable, deviceRow, kNameColumn);
    }
    const int volumeRow = view.SelectedRow(kVolumeTable);
    if (volumeRow == kNoRow || deviceRow == kNoRow) {
        window.Dialogs().ShowMessage(CatalogText("Please select a device in the above section."),
                                     CatalogText("Warning"), MessageIcon::Exclamation);
        return;
    }
    const std::string volumeName = view.CellText(kVolumeTable, volumeRow, kVolumeNameColumn);
    const int chosen = view.ChosenItem(kDriveLetterChoice);
    if (chosen == kNoItem) return;
    const std::string item = view.ItemText(kDriveLetterChoice, chosen);
    // An item longer than the bare drive name carries the share connected there.
    if (item.size() > 2) {
        session.driveInUseAnswer = window.Dialogs().RunDriveInUseDialog();
        if (session.driveInUseAnswer == 0) return;
    }

    const std::string remoteName = "\\\\" + deviceName + "\\" + volumeName;
    if (item.empty() || deviceName.size() > kDeviceNameLimit || volumeName.size() > kVolumeNameLimit ||
        remoteName.size() > kRemoteNameLimit) {
        ShowFailed(window, "");
        return;
    }
    const char letter = item[0];
    {
        // Whatever the letter carries goes first, remembered or connected,
        // with open files or not; the result does not matter.
        BusyIndication busy(view);
        window.Services().drives.Disconnect(letter, true, true);
    }
    Attempts attempts(window, letter, remoteName);
    const Connection connection =
        std::strstr(versionName, "NT") != nullptr ? ConnectOldNt(attempts) : ConnectWithDomain(attempts, versionName);
    // A cancelled login ends Connect as the user asked: nothing to report.
    if (connection == Connection::Cancelled) return;
    if (connection == Connection::Failed) {
        ShowFailed(window, attempts.Reason());
        return;
    }
    ShowMapped(window, deviceRow);
}
