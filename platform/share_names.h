#pragma once

#include <string>

// Host and share names reach us from devices on the network, so a name that
// could change what a URI or a path means is refused, and the rest escaped.
struct SharePath {
    std::string host;
    std::string share;
};

// Reads "\\host\share". False, with a reason, for anything else.
bool ParseRemotePath(const char* remotePath, SharePath& path, std::string& reason);
std::string RemotePathText(const SharePath& path);
// smb://host/share with both parts percent-escaped.
std::string ShareUri(const SharePath& path);
// Whether two paths name the same share; names compare without letter case.
bool SameShare(const SharePath& a, const SharePath& b);

// Splits "DOMAIN\user" into its parts; a plain name has an empty domain.
void SplitUserName(const std::string& userName, std::string& domain, std::string& user);
