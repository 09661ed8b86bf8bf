/*
 * Disconnects one drive letter and then brings the drive-letter list and the volume table back in
 * line with the system. The letter comes from the selected volume's location or, when no volume is
 * selected, from the chosen item of the list. Failure of any kind ends in one error message and
 * leaves both displays untouched.
 */
#include "drives/disconnect_drive.h"

#include <string>

#include "app/window_context.h"
#include "drives/drive_inventory.h"
#include "drives/drive_mapping_box.h"
#include "platform/translations.h"

namespace {

// The letter of a drive name ("Y:"), or 0 for any other text.
char LetterOf(const std::string& text)
{
    // Text may follow the colon, so an item that also names its share still yields its letter; an
    // empty location yields 0.
    if (text.size() < 2 || text[1] != ':') return 0;
    const char letter = text[0];
    return letter >= 'A' && letter <= 'Z' ? letter : '\0';
}

} // namespace

void DisconnectDrive(WindowContext& window)
{
    MainView& view = window.View();
    std::string text;
    const int volumeRow = view.SelectedRow(kVolumeTable);
    if (volumeRow != kNoRow) {
        // A selected volume takes precedence even if it has no letter; the list is not tried as a
        // fallback.
        text = view.CellText(kVolumeTable, volumeRow, kLocationColumn);
    } else {
        const int chosen = view.ChosenItem(kDriveLetterChoice);
        if (chosen == kNoItem) return;
        text = view.ItemText(kDriveLetterChoice, chosen);
    }

    const char letter = LetterOf(text);
    // Stays 0 when no letter was found, so that case shares the error message of a refused
    // disconnect.
    int dropped = 0;
    if (letter != 0) {
        BusyIndication busy(view);
        dropped = window.Services().drives.Disconnect(letter, true, true).succeeded;
    }
    if (dropped == 0) {
        window.Dialogs().ShowMessage(
            CatalogText("Unable to disconnect this drive.\nPlease select a drive to disconnect and verify "
                        "that the drive is not being accessed."),
            CatalogText("Error"), MessageIcon::Stop);
        return;
    }
    window.Dialogs().ShowMessage(CatalogText("Successfully unmapped drive."), CatalogText("Confirm"),
                                 MessageIcon::Information);
    LumoraSession& session = window.Session();
    // The inventory is read again first, since the list is filled from it.
    RefreshDriveInventory(session.driveInventory, window.Services().drives);
    FillDriveLetterList(view, session.driveInventory, window.Services().drives);
    const int deviceRow = view.SelectedRow(kDeviceTable);
    if (deviceRow != kNoRow) ShowDeviceRowVolumes(view, session, window.Services().drives, deviceRow);
}
