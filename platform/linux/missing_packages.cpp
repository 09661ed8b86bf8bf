#include "platform/linux/missing_packages.h"

#include <unistd.h>

// Debian's places; the GIO module folder is the one GIO was built with, the
// SMB client's the one it was linked from.
const PackagedFile kGvfsClient{LUMORA_GIO_MODULE_DIR "/libgvfsdbus.so", "gvfs"};
const PackagedFile kGvfsSmbBackend{"/usr/share/gvfs/mounts/smb.mount", "gvfs-backends"};
const PackagedFile kGvfsFuseDaemon{"/usr/libexec/gvfsd-fuse", "gvfs-fuse"};
const PackagedFile kSecretService{"/usr/share/dbus-1/services/org.freedesktop.secrets.service", "gnome-keyring"};
const PackagedFile kSmbClientLibrary{LUMORA_SMBCLIENT_LIBRARY_DIR "/libsmbclient.so.0", "libsmbclient"};

std::string MissingPackage(std::initializer_list<PackagedFile> files, const std::string& root)
{
    for (const PackagedFile& file : files) {
        if (access((root + file.path).c_str(), F_OK) != 0) return file.package;
    }
    return "";
}
