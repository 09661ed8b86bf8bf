// What Explorer's Details tab and software inventories read of the Windows
// programs: their version resources, through the system's own query.

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// A string of the file's version resource, in the US English block.
std::wstring VersionText(const std::wstring& file, const wchar_t* key)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return L"(no version resource)";
    std::vector<unsigned char> data(size);
    if (GetFileVersionInfoW(file.c_str(), 0, size, data.data()) == FALSE) return L"(unreadable)";
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
    if (VerQueryValueW(data.data(), path.c_str(), &value, &length) == FALSE || length == 0) return L"(none)";
    return static_cast<const wchar_t*>(value);
}

struct Program {
    const wchar_t* file;
    const wchar_t* name;
    const wchar_t* description;
};

TEST(VersionInfoTest, BothProgramsNameTheirVersionMakerAndPurpose)
{
    const Program programs[] = {
        {LUMORA_WINDOW_EXE, L"lumora", L"Varnel Lumora Utility"},
        {LUMORA_COMPANION_EXE, L"lumora-cli", L"Varnel Lumora Utility command-line companion"},
    };
    for (const Program& p : programs) {
        SCOPED_TRACE(std::string(p.name, p.name + wcslen(p.name)));
        EXPECT_EQ(VersionText(p.file, L"ProductVersion"), LUMORA_VERSION_WIDE);
        EXPECT_EQ(VersionText(p.file, L"FileVersion"), LUMORA_VERSION_WIDE);
        EXPECT_EQ(VersionText(p.file, L"ProductName"), L"Varnel Lumora Utility");
        EXPECT_EQ(VersionText(p.file, L"CompanyName"), L"The Varnel Lumora Utility developers");
        EXPECT_EQ(VersionText(p.file, L"LegalCopyright"), L"Copyright 2026 The Varnel Lumora Utility developers");
        EXPECT_EQ(VersionText(p.file, L"FileDescription"), p.description);
        EXPECT_EQ(VersionText(p.file, L"OriginalFilename"), std::wstring(p.name) + L".exe");
        EXPECT_NE(ExtractIconExW(p.file, -1, nullptr, nullptr, 0), 0u) << "no icon";
    }
}

// Resource `id` of `type` in a program file, its bytes as they are stored;
// empty when the file or the resource is not there.
std::string ResourceBytes(const std::wstring& file, int id, LPCWSTR type)
{
    std::string bytes;
    const HMODULE module =
        LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return bytes;
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const auto* data = loaded != nullptr ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (data != nullptr) bytes.assign(data, SizeofResource(module, found));
    FreeLibrary(module);
    return bytes;
}

// The widths of the images in a program's icon 128, smallest first.
std::vector<int> IconSizes(const std::wstring& file)
{
    std::vector<int> sizes;
    const std::string group = ResourceBytes(file, 128, RT_GROUP_ICON);
    if (group.size() < 6) return sizes;
    // GRPICONDIR: reserved, type, count; then 14-byte entries, width first (0 for 256).
    const auto byte = [&group](size_t at) { return static_cast<int>(static_cast<unsigned char>(group[at])); };
    const int count = byte(4) | byte(5) << 8;
    for (int i = 0; i < count && group.size() >= 6 + 14 * static_cast<size_t>(i + 1); ++i) {
        const int width = byte(6 + 14 * static_cast<size_t>(i));
        sizes.push_back(width == 0 ? 256 : width);
    }
    return sizes;
}

// Explorer, the taskbar above 100 % and Add/Remove Programs each find their
// size, the classic 32 x 32 among them.
TEST(VersionInfoTest, BothProgramsCarryTheIconInEverySizeExplorerAsksFor)
{
    for (const wchar_t* file : {LUMORA_WINDOW_EXE, LUMORA_COMPANION_EXE}) {
        EXPECT_EQ(IconSizes(file), (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
    }
}

// Windows would otherwise stretch the window as a bitmap on a dense display.
// The list is ordered: v2 first, then v1 for the Windows 10 versions that
// know no v2 and ignore dpiAware once dpiAwareness is there.
TEST(VersionInfoTest, TheWindowIsPerMonitorAwareWithTheOlderAwarenessesAsFallbacks)
{
    // The manifest, resource 1, as Windows reads it at start.
    const std::string manifest = ResourceBytes(LUMORA_WINDOW_EXE, 1, RT_MANIFEST);
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos) << manifest;
}

// The version attribute of a manifest's first assemblyIdentity, the
// program's own; the dependencies' come after it.
std::string AssemblyVersion(const std::string& manifest)
{
    const size_t identity = manifest.find("<assemblyIdentity");
    const size_t end = manifest.find('>', identity);
    const size_t attribute = manifest.find(" version=\"", identity);
    if (identity == std::string::npos || attribute == std::string::npos || attribute > end) return "(no version)";
    const size_t start = attribute + 10;
    return manifest.substr(start, manifest.find('"', start) - start);
}

// Side-by-side activation and inventories read the manifest's version: it
// is the project's, as the version resource's is.
TEST(VersionInfoTest, BothProgramsManifestsNameTheProjectsVersion)
{
    const std::wstring wide = LUMORA_VERSION_WIDE;
    const std::string version(wide.begin(), wide.end());
    for (const wchar_t* file : {LUMORA_WINDOW_EXE, LUMORA_COMPANION_EXE}) {
        const std::string manifest = ResourceBytes(file, 1, RT_MANIFEST);
        EXPECT_EQ(AssemblyVersion(manifest), version) << manifest;
    }
}

// The setup program's, when the installer's check names it.
TEST(VersionInfoTest, TheSetupProgramNamesItsVersionMakerAndPurpose)
{
    const wchar_t* setup = _wgetenv(L"LUMORA_SETUP_EXE");
    if (setup == nullptr || *setup == L'\0') GTEST_SKIP() << "no setup program named (test-windows-installer.sh does)";
    EXPECT_EQ(VersionText(setup, L"ProductVersion"), LUMORA_VERSION_WIDE);
    EXPECT_EQ(VersionText(setup, L"ProductName"), L"Varnel Lumora Utility");
    EXPECT_EQ(VersionText(setup, L"CompanyName"), L"The Varnel Lumora Utility developers");
    EXPECT_EQ(VersionText(setup, L"FileDescription"), L"Varnel Lumora Utility Setup");
    // Inventories tell a renamed download by this.
    const wchar_t* slash = std::wcsrchr(setup, L'/');
    const wchar_t* backslash = std::wcsrchr(setup, L'\\');
    const wchar_t* base = slash > backslash ? slash + 1 : backslash != nullptr ? backslash + 1 : setup;
    EXPECT_EQ(VersionText(setup, L"OriginalFilename"), base);
}

} // namespace
