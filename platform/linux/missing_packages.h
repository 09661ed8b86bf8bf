#pragma once

#include <initializer_list>
#include <string>

// Drive mapping and the keyring rest on packages the program only
// recommends. When a call fails for want of one, the reason names the
// package to install: looked up by a file the package installs, only after
// the failure, so a system laid out otherwise keeps the plain reason.
struct PackagedFile {
    const char* path;    // absolute
    const char* package; // the Debian package that installs it
};

// GIO's client side of GVfs, without which only local files exist.
extern const PackagedFile kGvfsClient;
// GVfs's SMB backend.
extern const PackagedFile kGvfsSmbBackend;
// The daemon that gives GVfs mounts a local path.
extern const PackagedFile kGvfsFuseDaemon;
// A Secret Service the session bus can start (GNOME's keyring installs one).
extern const PackagedFile kSecretService;
// The SMB client library the share check's module is linked with.
extern const PackagedFile kSmbClientLibrary;

// The package of the first of `files` that is missing, looked for under
// `root` (a test's folder; "" for the system), or "" when all are there.
std::string MissingPackage(std::initializer_list<PackagedFile> files, const std::string& root = "");
