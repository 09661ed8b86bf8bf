// The default browser through GIO and the system's opener, over private XDG
// folders: a recording browser found through mimeapps.list, and a recording
// xdg-open first in PATH.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An existing file is replaced. The stream is a temporary that closes at the end of its statement,
// so the text is on disk before the mode changes or a child process reads it. With executable set,
// the mode becomes exactly 0700.
void Write(const fs::path& path, const std::string& text, bool executable = false)
{
    std::ofstream(path) << text;
    if (executable) fs::permissions(path, fs::perms::owner_all);
}

// Each test gets its own folder tree under top, and the launched programs report back only through
// files in top/out. A file's presence there means that the program ran.
class ProgramLauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/lumora-launch-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = pattern;
        for (const char* dir : {"home", "config", "config-dirs", "data/applications", "bin", "out"}) {
            fs::create_directories(top / dir);
        }
        // Each writes how many arguments it got and each one, a line each.
        for (const char* name : {"record-browser", "xdg-open"}) {
            const std::string out = (top / "out" / name).string();
            Write(top / "bin" / name,
                  "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" + out +
                      ".tmp'\n"
                      "mv '" +
                      out + ".tmp' '" + out + "'\n",
                  true);
        }
    }

    void TearDown() override { fs::remove_all(top); }

    void DefaultBrowser(const std::string& exec)
    {
        Write(top / "config" / "mimeapps.list", "[Default Applications]\nx-scheme-handler/http=recorder.desktop\n");
        Write(top / "data" / "applications" / "recorder.desktop",
              "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + exec +
                  "\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    }

    // Runs the helper with only the private folders to look in: its status.
    int Launch(const std::string& url, bool systemPath = true)
    {
        // This list is the child's whole environment; nothing is inherited from the test run. The
        // private bin comes first in PATH, so its xdg-open hides an installed one.
        const std::vector<std::string> environment = {
            "HOME=" + (top / "home").string(),
            "XDG_CONFIG_HOME=" + (top / "config").string(),
            "XDG_CONFIG_DIRS=" + (top / "config-dirs").string(),
            "XDG_DATA_HOME=" + (top / "data").string(),
            "XDG_DATA_DIRS=" + (top / "data").string(),
            "PATH=" + (top / "bin").string() + (systemPath ? ":/usr/bin:/bin" : ""),
        };
        // These pointers borrow from the strings in environment, which must stay alive and
        // unchanged until the spawn. The closing null marks the end of the list.
        std::vector<char*> envp;
        for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        std::string helper = LUMORA_LAUNCH_HELPER;
        char* argv[] = {helper.data(), const_cast<char*>(url.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
        int status = 0;
        // A failed spawn, a failed wait or death by signal gives -1, which cannot be mistaken for
        // an exit status.
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    // What the recording program `name` got, once it ran (a few seconds at most).
    std::string Recorded(const char* name)
    {
        const fs::path out = top / "out" / name;
        // The recording program may still be running when the helper has exited, hence the
        // polling: 500 tries of 10 ms, about 5 seconds.
        for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(out) ? ReadAll(out) : std::string("(not started)");
    }

    // Looks once without waiting, unlike Recorded.
    bool Started(const char* name) const { return fs::exists(top / "out" / name); }

    fs::path top;
};

TEST_F(ProgramLauncherTest, TheDefaultBrowserGetsExactlyTheUrlAsItsOneArgument)
{
    // With a single URL, both field codes expand to one argument.
    for (const char* field : {"%u", "%U"}) {
        SCOPED_TRACE(field);
        DefaultBrowser((top / "bin" / "record-browser").string() + " " + field);
        for (const char* url : {"https://10.94.1.20", "http://10.94.1.21"}) {
            // A file left from the previous URL would end the wait in Recorded at once, with the
            // old text.
            fs::remove(top / "out" / "record-browser");
            ASSERT_EQ(Launch(url), 0);
            EXPECT_EQ(Recorded("record-browser"), std::string("1\n") + url + "\n");
        }
        EXPECT_FALSE(Started("xdg-open"));
    }
}

TEST_F(ProgramLauncherTest, WithoutAStartableDefaultBrowserTheOpenerGetsTheSameUrl)
{
    struct OpenerCase {
        const char* name;
        bool hasDefault;
        std::string exec;
    };
    // The first two differ in lookup: an absolute path that does not exist, and a bare name
    // searched for in PATH.
    const OpenerCase cases[] = {
        {"a default whose program is missing", true, (top / "bin" / "no-such-browser").string() + " %u"},
        {"a default whose program is not in PATH", true, "no-such-browser-anywhere %u"},
        {"no default at all", false, ""},
    };
    for (const OpenerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a file that is absent is no error, so the first pass works too. Without this
        // cleanup, the last case would still find the previous default.
        fs::remove(top / "config" / "mimeapps.list");
        fs::remove(top / "data" / "applications" / "recorder.desktop");
        fs::remove(top / "out" / "xdg-open");
        if (c.hasDefault) DefaultBrowser(c.exec);
        ASSERT_EQ(Launch("http://10.94.1.20"), 0);
        EXPECT_EQ(Recorded("xdg-open"), "1\nhttp://10.94.1.20\n");
    }
    EXPECT_FALSE(Started("record-browser"));
}

TEST_F(ProgramLauncherTest, NothingToStartIsSaid)
{
    // Both steps are needed: this removes the recording opener, and passing false drops /usr/bin
    // and /bin, where a real one could be found.
    fs::remove(top / "bin" / "xdg-open");
    // No default browser, and a PATH with no opener in it.
    EXPECT_EQ(Launch("http://10.94.1.20", false), 1);
}

} // namespace
