#pragma once

class WindowContext;

// "Disconnect": drops the letter under "Location" of the selected volume,
// or else the letter chosen in the drive list, even with files open, and
// forgets it for later logons.
void DisconnectDrive(WindowContext& window);
