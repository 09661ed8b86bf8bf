#pragma once

// Connects again the drive letters remembered for later logons, trying each
// up to `attempts` times with `pauseMilliseconds` between tries. Returns how
// many could not be connected.
int RestoreRememberedDrives(int attempts, int pauseMilliseconds);
