#include "platform/share_names.h"

#include <cstdio>
#include <cstring>

#include "platform/name_case.h"

namespace {

constexpr size_t kMaxHostLength = 253;
constexpr size_t kMaxShareLength = 255;

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

bool ValidHost(const std::string& host)
{
    if (host.empty() || host.size() > kMaxHostLength) return false;
    for (unsigned char c : host) {
        if (IsControl(c) || c == ' ' || std::strchr("/\\@:?#[]%", c) != nullptr) return false;
    }
    return true;
}

bool ValidShare(const std::string& share)
{
    if (share.empty() || share.size() > kMaxShareLength || share == "." || share == "..") return false;
    for (unsigned char c : share) {
        if (IsControl(c) || c == '/' || c == '\\') return false;
    }
    return true;
}

bool Unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (Unreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

bool ParseRemotePath(const char* remotePath, SharePath& path, std::string& reason)
{
    const std::string text = remotePath != nullptr ? remotePath : "";
    const size_t separator = text.find('\\', 2);
    if (text.compare(0, 2, "\\\\") != 0 || separator == std::string::npos) {
        reason = "The network path must have the form \\\\host\\share.";
        return false;
    }
    SharePath parsed{text.substr(2, separator - 2), text.substr(separator + 1)};
    if (!ValidHost(parsed.host)) {
        reason = "The host name of the network path is not acceptable.";
        return false;
    }
    if (!ValidShare(parsed.share)) {
        reason = "The share name of the network path is not acceptable.";
        return false;
    }
    path = parsed;
    return true;
}

std::string RemotePathText(const SharePath& path)
{
    return "\\\\" + path.host + "\\" + path.share;
}

std::string ShareUri(const SharePath& path)
{
    return "smb://" + Escaped(path.host) + "/" + Escaped(path.share);
}

bool SameShare(const SharePath& a, const SharePath& b)
{
    return SameNameIgnoringCase(a.host.c_str(), b.host.c_str()) &&
           SameNameIgnoringCase(a.share.c_str(), b.share.c_str());
}

void SplitUserName(const std::string& userName, std::string& domain, std::string& user)
{
    const size_t separator = userName.find('\\');
    if (separator == std::string::npos) {
        domain.clear();
        user = userName;
    } else {
        domain = userName.substr(0, separator);
        user = userName.substr(separator + 1);
    }
}
