#pragma once

// Keeps a password out of what assistive technology is given: a line edit
// that masks its text describes itself with the mask it shows, and the
// text events the edit sends as it is typed in carry the mask too, not the
// typed characters (a screen reader would speak them). Once for the
// process; InstallAccessibleControls calls it.
void InstallAccessiblePasswords();
