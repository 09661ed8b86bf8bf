// "Configuration" over the recording view: the probe on its worker thread
// answered by the test, the waits on the virtual clock, the browser start
// recorded.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/device_table.h"
#include "drives/drive_inventory.h"
#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_network_drives.h"
#include "tests/fakes/fake_web.h"
#include "tests/fakes/recording_view.h"
#include "tests/unit/protocol_fixture.h"
#include "ui/main_dialog.h"
#include "webui/web_address.h"
#include "webui/web_interface.h"

namespace {

constexpr uint8_t kVolumeQuestion = 3;
constexpr uint8_t kSslQuestion = 19;
constexpr uint8_t kDiscoveryRequest = 1;

TEST(WebAddressTest, OneAnywhereInTheSslAnswerMeansHttps)
{
    struct SchemeCase {
        const char* ssl;
        const char* url;
    };
    const SchemeCase cases[] = {
        {"1", "https://192.168.0.32"},   {"0", "http://192.168.0.32"}, {"", "http://192.168.0.32"},
        {"10", "https://192.168.0.32"},  {"2", "http://192.168.0.32"}, {"01", "https://192.168.0.32"},
        {"x1y", "https://192.168.0.32"},
    };
    for (const SchemeCase& c : cases) {
        char url[kWebAddressSize];
        ASSERT_EQ(FormatWebAddress(c.ssl, "192.168.0.32", url, sizeof url), 1);
        EXPECT_STREQ(url, c.url) << "ssl \"" << c.ssl << "\"";
    }
    char small[12];
    EXPECT_EQ(FormatWebAddress("1", "192.168.0.32", small, sizeof small), 0);
    EXPECT_STREQ(small, "") << "a cut address is no address";
}

TEST(WebAddressTest, TheOpenerGetsTheSameUrlOnlyWhenTheBrowserCannotBeStarted)
{
    struct LaunchCase {
        bool hasDefaultBrowser;
        std::vector<std::string> starts;
        int result;
    };
    const LaunchCase cases[] = {
        {true, {"browser http://10.0.0.7"}, 1},
        {false, {"browser http://10.0.0.7", "opener http://10.0.0.7"}, 1},
    };
    for (const LaunchCase& c : cases) {
        RecordingLauncher launcher;
        launcher.hasDefaultBrowser = c.hasDefaultBrowser;
        EXPECT_EQ(StartBrowserAt(launcher, "http://10.0.0.7"), c.result);
        EXPECT_EQ(launcher.starts, c.starts);
    }
    RecordingLauncher nothing;
    nothing.hasDefaultBrowser = false;
    nothing.openerStarts = false;
    EXPECT_EQ(StartBrowserAt(nothing, "http://10.0.0.7"), 0);
}

// The protocol's clock, with the test's action at each one-second pause of
// the probe's wait (the discovery's short pauses pass untouched).
class PausingClock final : public Clock {
public:
    explicit PausingClock(Clock& inner) : inner_(inner) {}
    std::function<void(int)> atSecondPause; // with its number in this press, from 1
    int secondPauses = 0;

    void SleepMilliseconds(int milliseconds) override
    {
        if (milliseconds == 1000) {
            ++secondPauses;
            if (atSecondPause) atSecondPause(secondPauses);
        }
        inner_.SleepMilliseconds(milliseconds);
    }
    int64_t NowMilliseconds() override { return inner_.NowMilliseconds(); }
    uint32_t SeedValue() override { return inner_.SeedValue(); }

private:
    Clock& inner_;
};

class WebInterfaceTest : public ProtocolTest {
protected:
    void SetUp() override
    {
        Open({"192.168.0.10"});
        devices.assign(2, ScriptedDevice{});
        devices[0].profile.name = "NAS-OFFICE";
        devices[0].answers = {{kVolumeQuestion, "public"}, {kSslQuestion, "1"}};
        devices[1].profile.name = "NAS-LAB";
        devices[1].profile.ipv4 = {192, 168, 0, 40};
        devices[1].profile.hwAddress[5] = 0x40;
        devices[1].answers = {{kVolumeQuestion, "media"}, {kSslQuestion, "0"}};
        Attach(*lan, devices);
        clock = std::make_unique<PausingClock>(*lan);
        session.protocolServices.clock = clock.get();
        window = std::make_unique<MainDialog>(*view, *dialogs, services, session);
        check->CountOwnersNow();
        window->Initialise();
    }

    void TearDown() override
    {
        EXPECT_TRUE(check->Settled(check->Calls().size())) << "a probe's worker still runs";
        window.reset();
    }

    void Click(int row)
    {
        view->selectedRow[kDeviceTable] = row;
        OnDeviceTableClick(*window);
    }

    // Presses "Configuration" with the clock's action for this press.
    void Press(std::function<void(int)> atSecondPause = nullptr)
    {
        clock->secondPauses = 0;
        clock->atSecondPause = std::move(atSecondPause);
        ForgetRecorded();
        view->calls.clear();
        OpenWebInterface(*window);
    }

    int DiscoveryRequestsSent() const
    {
        int n = 0;
        for (const auto& datagram : lan->sent) n += datagram.bytes[0] == kDiscoveryRequest ? 1 : 0;
        return n;
    }

    std::vector<ScriptedDevice> devices;
    std::unique_ptr<PausingClock> clock;
    FakeNetworkDrives drives;
    FakeSystemFacts facts;
    MemorySettings settings;
    MemorySecrets secrets;
    std::shared_ptr<ScriptedConnectionCheck> check = std::make_shared<ScriptedConnectionCheck>();
    RecordingLauncher launcher;
    DesktopServices services{drives, facts, settings, secrets, check, &launcher};
    std::unique_ptr<RecordingView> view = std::make_unique<RecordingView>();
    std::unique_ptr<RecordingDialogs> dialogs = std::make_unique<RecordingDialogs>();
    std::unique_ptr<MainDialog> window;
};

TEST_F(WebInterfaceTest, WithNoRowSelectedItSaysSoAndProbesNothing)
{
    view->selectedRow.erase(kDeviceTable);
    Press();

    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, "Please select a device to configure.");
    EXPECT_EQ(dialogs->boxes[0].caption, "Warning");
    EXPECT_EQ(dialogs->boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(check->Calls().empty());
    EXPECT_TRUE(launcher.starts.empty());
    EXPECT_TRUE(lan->sent.empty());
}

TEST_F(WebInterfaceTest, AReachedDeviceOpensItsAddressInTheBrowserOverTheSchemeOfItsSslAnswer)
{
    Click(0);
    ASSERT_STREQ(selectionContext.ssl, "1");
    // The worker answers before the first pause; the look after it finds it.
    check->Answer(1);
    Press([this](int) { ASSERT_TRUE(check->Settled(1)); });

    ASSERT_EQ(check->Calls().size(), 1u);
    EXPECT_EQ(check->Calls()[0].host, "192.168.0.32");
    EXPECT_EQ(check->Calls()[0].port, 80);
    EXPECT_EQ(check->Calls()[0].timeoutMilliseconds, 2000) << "the connect ends with the wait";
    EXPECT_EQ(launcher.starts, std::vector<std::string>{"browser https://192.168.0.32"});
    EXPECT_LE(clock->secondPauses, 1);
    EXPECT_TRUE(dialogs->boxes.empty());
    EXPECT_TRUE(lan->sent.empty()) << "no discovery after a reached device";
    EXPECT_EQ(window->deviceSelected, 1);
    EXPECT_EQ(view->calls,
              (std::vector<std::string>{"read-selected-row 1000", "read-cell 1000 0 1", "busy 1", "busy 0"}));
}

TEST_F(WebInterfaceTest, ItActsOnTheSelectedRowWithTheSslAnswerOfTheLastClickedDevice)
{
    Click(0);
    // A keyboard move selects another row without a click.
    view->selectedRow[kDeviceTable] = 1;
    check->Answer(1);
    Press([this](int) { ASSERT_TRUE(check->Settled(1)); });

    EXPECT_EQ(check->Calls()[0].host, "192.168.0.40");
    EXPECT_STREQ(selectionContext.shareHost, "192.168.0.40");
    EXPECT_EQ(launcher.starts, std::vector<std::string>{"browser https://192.168.0.40"});
}

TEST_F(WebInterfaceTest, WithoutADefaultBrowserTheSameUrlGoesToTheSystemsOpener)
{
    Click(1);
    launcher.hasDefaultBrowser = false;
    check->Answer(1);
    Press([this](int) { ASSERT_TRUE(check->Settled(1)); });

    EXPECT_EQ(launcher.starts, (std::vector<std::string>{"browser http://192.168.0.40", "opener http://192.168.0.40"}));
    EXPECT_TRUE(dialogs->boxes.empty());
}

// A browser that opens shows itself; when none does, the line says so, and
// a screen reader hears it.
TEST_F(WebInterfaceTest, WhenNoBrowserOpensTheLineSaysSo)
{
    Click(1);
    launcher.hasDefaultBrowser = false;
    launcher.openerStarts = false;
    check->Answer(1);
    Press([this](int) { ASSERT_TRUE(check->Settled(1)); });

    EXPECT_TRUE(view->notice);
    EXPECT_EQ(view->progress, "No browser could open http://192.168.0.40.");
    ASSERT_FALSE(view->heard.empty());
    EXPECT_EQ(view->heard.back(), "No browser could open http://192.168.0.40.");
    EXPECT_TRUE(dialogs->boxes.empty());

    launcher.openerStarts = true;
    check->Answer(1);
    const size_t heardBefore = view->heard.size();
    Press([this](int) { ASSERT_TRUE(check->Settled(2)); });
    EXPECT_EQ(launcher.starts.back(), "opener http://192.168.0.40");
    EXPECT_EQ(view->heard.size(), heardBefore) << "nothing is said when the opener starts";
}

// A web server that cannot be reached is told by what the device still
// answers: there with no web server, the window leaves it all as it is;
// gone, the drive box and the device table are rebuilt.
TEST_F(WebInterfaceTest, AnUnreachedWebServerIsToldAsMissingOrTheDeviceAsGone)
{
    struct UnreachedCase {
        const char* name;
        bool refused; // the connect is refused; otherwise it never ends in the wait
        int secondPauses;
        bool gone;              // the device answers nothing any more
        const char* missing;    // the box when it still answers
        const char* deviceName; // as the device sends it
    };
    const char* const officeMissing = "NAS-OFFICE (192.168.0.32) has no web interface on port 80.";
    const UnreachedCase cases[] = {
        {"refused, the device there", true, -1, false, officeMissing, "NAS-OFFICE"},
        {"no answer, the device there", false, 2, false, officeMissing, "NAS-OFFICE"},
        {"refused, the device gone", true, -1, true, officeMissing, "NAS-OFFICE"},
        {"no answer, the device gone", false, 2, true, officeMissing, "NAS-OFFICE"},
        // Without a name, the device is called by its address.
        {"refused, a nameless device there", true, -1, false,
         "192.168.0.32 (192.168.0.32) has no web interface on port 80.", ""},
    };
    for (const UnreachedCase& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->boxes.clear();
        launcher.starts.clear();
        devices[0].profile.name = c.deviceName;
        RefreshDeviceTable(*window);
        Click(1);
        Click(0);
        // Mapped since the box was filled: only a new inventory shows it.
        drives.Map('X', "\\\\NAS-OFFICE\\public");
        if (c.gone) devices[0].reachableFrom = {};
        const size_t callsBefore = check->Calls().size();
        if (c.refused) check->Answer(0);
        Press([&](int) { ASSERT_TRUE(check->Settled(callsBefore + 1)); });

        ASSERT_EQ(dialogs->boxes.size(), 1u);
        EXPECT_EQ(dialogs->boxes[0].text, c.gone ? "Device is no longer available." : c.missing);
        EXPECT_EQ(dialogs->boxes[0].caption, "Warning");
        EXPECT_EQ(dialogs->boxes[0].icon, MessageIcon::Exclamation);
        if (c.secondPauses >= 0) {
            EXPECT_EQ(clock->secondPauses, c.secondPauses) << "three looks over two seconds";
        }
        EXPECT_TRUE(launcher.starts.empty());
        EXPECT_EQ(window->deviceSelected, c.gone ? 0 : 1);
        EXPECT_EQ(view->CallsStartingWith("set-items 1013 Z:|Y:|X: \\\\NAS-OFFICE\\public").empty(), !c.gone);
        EXPECT_EQ(DiscoveryRequestsSent() > 0, c.gone);
        // The question that told them apart leaves the last clicked device's answers.
        EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.32");
        EXPECT_STREQ(selectionContext.ssl, "1");
        if (c.gone) {
            EXPECT_EQ(view->RowCount(kDeviceTable), 1);
            EXPECT_EQ(view->CellText(kDeviceTable, 0, 1), "192.168.0.40");
        } else {
            EXPECT_EQ(view->RowCount(kDeviceTable), 2);
            EXPECT_TRUE(view->CallsStartingWith("delete-rows").empty()) << "the table stays as it is";
        }
        drives.letters.erase('X');
        devices[0].reachableFrom = {0};
        if (!c.refused) check->Answer(0); // the worker's connect ends at last
    }
}

TEST_F(WebInterfaceTest, ALateProbeOfAnEarlierPressDoesNotDecideALaterOne)
{
    struct LateCase {
        int lateAnswer; // what the first press's worker says after its wait gave up
        int ownAnswer;  // what the second press's worker says, before its third look
        std::vector<std::string> starts;
        size_t boxes;
    };
    const LateCase cases[] = {
        {1, 0, {}, 1},
        {0, 1, {"browser https://192.168.0.32"}, 0},
    };
    for (const LateCase& c : cases) {
        SCOPED_TRACE("late answer " + std::to_string(c.lateAnswer));
        launcher.starts.clear();
        Click(0);
        const size_t first = check->Calls().size();
        Press([&](int) { ASSERT_TRUE(check->Settled(first + 1)); });
        ASSERT_EQ(dialogs->boxes.size(), 1u) << "the first press gave up";
        dialogs->boxes.clear();

        Click(0);
        Press([&](int pause) {
            if (pause == 1) {
                check->Answer(c.lateAnswer); // the first press's worker ends now
                ASSERT_TRUE(check->Settled(first + 2));
            } else {
                check->Answer(c.ownAnswer);
                ASSERT_TRUE(check->Settled(first + 2));
            }
        });
        EXPECT_EQ(clock->secondPauses, 2);
        EXPECT_EQ(launcher.starts, c.starts);
        EXPECT_EQ(dialogs->boxes.size(), c.boxes);
        dialogs->boxes.clear();
    }
}

TEST_F(WebInterfaceTest, AWindowClosedWhileItsProbeRunsLeavesTheWorkerNothingOfIt)
{
    Click(0);
    Press([this](int) { ASSERT_TRUE(check->Settled(1)); });
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    window->Exit();
    window.reset();
    view.reset();
    dialogs.reset();
    services.connections.reset();
    check->CountOwnersNow();
    // The worker's connect ends after the window is gone; it writes into
    // its own record only (the sanitizer runs would see anything else).
    check->Answer(1);
    EXPECT_TRUE(check->Settled(1));
}

} // namespace
