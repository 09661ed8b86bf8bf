#include "platform/linux/local_socket.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// A listener in a private temporary folder, one connection to it, and the
// listener's end of that connection.
class LocalSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/lumora-socket-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        path_ = folder_ + "/instance";
        std::string error;
        listener_ = ListenOnLocalSocket(path_, error);
        ASSERT_GE(listener_, 0) << error;
        asker_ = ConnectToLocalSocket(path_);
        ASSERT_GE(asker_, 0);
        for (int i = 0; i < 100 && served_ < 0; ++i) {
            served_ = AcceptLocalConnection(listener_);
            if (served_ < 0) usleep(1000);
        }
        ASSERT_GE(served_, 0);
    }

    void TearDown() override
    {
        for (int fd : {served_, asker_, listener_}) {
            if (fd >= 0) close(fd);
        }
        unlink(path_.c_str());
        rmdir(folder_.c_str());
    }

    std::string folder_;
    std::string path_;
    int listener_ = -1;
    int asker_ = -1;
    int served_ = -1;
};

TEST_F(LocalSocketTest, TheSocketIsTheUsersAloneAndALeftOneIsReplaced)
{
    struct stat status {};
    ASSERT_EQ(stat(path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // A second listener takes the place of one whose program was killed.
    std::string error;
    const int again = ListenOnLocalSocket(path_, error);
    EXPECT_GE(again, 0) << error;
    close(again);
    EXPECT_EQ(ConnectToLocalSocket(folder_ + "/nobody-listens"), -1);
}

TEST_F(LocalSocketTest, ALineIsReadWholeAcrossWritesAndNotWaitedForBeyondItsTime)
{
    ASSERT_TRUE(SendText(asker_, "rai"));
    std::string text;
    EXPECT_TRUE(ReadAvailable(served_, text));
    ASSERT_TRUE(SendText(asker_, "se\n"));
    EXPECT_TRUE(ReadAvailable(served_, text));
    EXPECT_EQ(text, "raise\n");

    ASSERT_TRUE(SendText(served_, "rai"));
    std::string line;
    EXPECT_FALSE(ReadLineWithin(asker_, 50, line)) << "half a line, then silence";
    ASSERT_TRUE(SendText(served_, "sed\n"));
    EXPECT_TRUE(ReadLineWithin(asker_, 1000, line));
    EXPECT_EQ(line, "sed\n") << "the half line was taken by the first read";
}

TEST_F(LocalSocketTest, APeerThatHasGoneIsAFailureNotASignal)
{
    close(asker_);
    asker_ = -1;
    std::string text;
    EXPECT_FALSE(ReadAvailable(served_, text));
    // Without MSG_NOSIGNAL this would end the test program with SIGPIPE.
    EXPECT_FALSE(SendText(served_, std::string(1 << 20, 'x')));
}

} // namespace
