#pragma once

// The drive letters remembered for later logons, connected again at a new
// logon.
class RememberedDrives {
public:
    virtual ~RememberedDrives() = default;
    // Tries each remembered letter up to `attempts` times, with
    // `pauseMilliseconds` between tries. Returns how many could not be
    // connected.
    virtual int Restore(int attempts, int pauseMilliseconds) = 0;
};

RememberedDrives& SystemRememberedDrives();
