#pragma once

// Tells Qt's accessibility how to describe the controls it describes
// poorly: an address field is a group of its four parts with the whole
// address as its value, a drop-down list says its current item, and the
// progress bar says how far it is in percent (Qt's own says the raw value,
// 400 of 1000). Once for the process; the dialog builder calls it.
void InstallAccessibleControls();
