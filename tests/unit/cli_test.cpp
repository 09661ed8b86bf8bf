/*
 * Tests of the command-line companion, from its text helpers up to whole command lines, all run
 * inside the test process. The lower tests call one function and read what it wrote through a
 * CapturedFile. The upper ones pass words to RunCliOver, which builds an argv, calls RunCli over
 * fake services and returns the status with both output streams. Fixtures build on each other:
 * CliUsage fails on network use, CliOverLan puts scripted devices on a fake LAN, and CliSetIp and
 * CliLogin count the datagrams sent there. The fakes live as long as the test, so a test that
 * compares prompts, calls or secrets row by row clears them before each run.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lan/admin_credentials.h"
#include "protocol/bounded_text.h"
#include "protocol/device_list.h"
#include "protocol/discovery.h"
#include "protocol/endpoints.h"
#include "protocol/protocol_session.h"
#include "tests/fakes/device_replies.h"
#include "tests/fakes/fake_cli_services.h"
#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_lan.h"
#include "tests/fakes/fake_network_drives.h"
#include "tests/fakes/fake_web.h"
#include "tests/fakes/no_network.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/device_output.h"
#include "tools/cli/drive_commands.h"
#include "tools/cli/json_text.h"
#include "tools/cli/locale_output_posix.h"
#include "tools/cli/open_command.h"
#include "tools/cli/password_input.h"
#include "tools/cli/utf8_text.h"

namespace {

// Must stay above kTextCases, whose rows are built from it: globals of one source file are
// initialized in the order of their definitions.
const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// What a FILE* receives, through a memory stream.
class CapturedFile {
public:
    // The stream is handed the addresses of buffer_ and size_ and stores its memory and length
    // there. Both members are declared before file_, so their own initializers have run by then;
    // declared after it, they could wipe what the call had stored.
    CapturedFile() : file_(open_memstream(&buffer_, &size_)) {}
    // Not copyable: the stream writes to the members of this very object, and two destructors
    // would close one file and free one buffer.
    CapturedFile(const CapturedFile&) = delete;
    CapturedFile& operator=(const CapturedFile&) = delete;
    ~CapturedFile()
    {
        // Closed before the free, because closing may still write to the buffer and move it. The
        // pointer freed below is the one the stream left last.
        if (file_ != nullptr) std::fclose(file_);
        std::free(buffer_); // NOLINT(cppcoreguidelines-no-malloc): open_memstream allocated it
    }
    FILE* file() { return file_; }
    std::string Text()
    {
        // A memory stream brings the buffer pointer and size up to date on a flush or close, so
        // reading them without this could give old values. The returned string is a copy, and more
        // may be written and read afterwards.
        std::fflush(file_);
        return {buffer_, size_};
    }

private:
    char* buffer_ = nullptr;
    size_t size_ = 0;
    FILE* file_;
};

// Both results stand beside one input because the two functions treat broken UTF-8 alike and
// differ in the rest: JSON escapes quotes, backslashes and control characters, while the text for
// people keeps the first two and shows each control character as a question mark.
struct TextCase {
    const char* what;
    std::string input;
    std::string json;  // JsonString's result, without the quotes around it
    std::string shown; // PrintableText's result
};

const std::vector<TextCase> kTextCases = {
    {"plain ASCII", "NAS-01", "NAS-01", "NAS-01"},
    {"valid UTF-8 passes unchanged",
     "Fotos \xC3\x9C"
     "bersicht \xE2\x82\xAC \xF0\x9F\x93\x81",
     "Fotos \xC3\x9C"
     "bersicht \xE2\x82\xAC \xF0\x9F\x93\x81",
     "Fotos \xC3\x9C"
     "bersicht \xE2\x82\xAC \xF0\x9F\x93\x81"},
    {"a name cut inside a two-byte character", "Caf\xC3", "Caf" + kReplacement, "Caf" + kReplacement},
    {"a name cut inside a three-byte character", "EUR\xE2\x82", "EUR" + kReplacement + kReplacement,
     "EUR" + kReplacement + kReplacement},
    {"0xFF bytes",
     "\xFF"
     "A\xFF\xFE",
     kReplacement + "A" + kReplacement + kReplacement, kReplacement + "A" + kReplacement + kReplacement},
    {"a Latin-1 name", "M\xFCller", "M" + kReplacement + "ller", "M" + kReplacement + "ller"},
    {"an overlong slash",
     "a\xC0\xAF"
     "b",
     "a" + kReplacement + kReplacement + "b", "a" + kReplacement + kReplacement + "b"},
    {"an encoded surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement,
     kReplacement + kReplacement + kReplacement},
    {"quotes and backslashes", "say \"hi\" \\\\host\\share", "say \\\"hi\\\" \\\\\\\\host\\\\share",
     "say \"hi\" \\\\host\\share"},
    {"C0 control characters",
     "a\x01\x08\t\n\x0c\r\x1b\x1f"
     "b",
     "a\\u0001\\u0008\\u0009\\u000a\\u000c\\u000d\\u001b\\u001f"
     "b",
     "a????????b"},
    {"DEL", "x\x7Fy", "x\\u007fy", "x?y"},
    {"C1 control characters",
     "\xC2\x80"
     "CSI\xC2\x9B"
     "2J\xC2\x9F",
     "\\u0080CSI\\u009b2J\\u009f", "?CSI?2J?"},
    {"the first character past C1 is kept", "\xC2\xA0|\xC2\xA9", "\xC2\xA0|\xC2\xA9", "\xC2\xA0|\xC2\xA9"},
    {"a raw C1 byte is not a character",
     "\x9B"
     "31m",
     kReplacement + "31m", kReplacement + "31m"},
    {"empty", "", "", ""},
};

// The table leaves out the surrounding quotes, so they are added to the expected text here. The
// inputs go in as C strings, so a row with a zero byte inside would be cut there.
TEST(CliText, JsonStringIsValidUtf8WithEveryControlCharacterEscaped)
{
    for (const TextCase& c : kTextCases) {
        EXPECT_EQ(JsonString(c.input.c_str()), "\"" + c.json + "\"") << c.what;
    }
}

TEST(CliText, PrintableTextShowsControlCharactersAsQuestionMarks)
{
    for (const TextCase& c : kTextCases) {
        EXPECT_EQ(PrintableText(c.input.c_str()), c.shown) << c.what;
    }
}

// The version is there without having been added. Add takes a value that is already JSON, which is
// why a text goes through JsonString first. An array with elements takes a line for each, an empty
// one is written as [] on the line of its name.
TEST(CliText, DocumentsCarryTheirShapeVersionFirst)
{
    JsonDocument document;
    document.Add("ip", JsonString("10.0.0.5"));
    document.Add("volumes", JsonArray({JsonString("a"), JsonString("b")}));
    document.Add("none", JsonArray({}));
    EXPECT_EQ(document.Text(),
              "{\n  \"version\": 1,\n  \"ip\": \"10.0.0.5\",\n"
              "  \"volumes\": [\n    \"a\",\n    \"b\"\n  ],\n  \"none\": []\n}\n");
}

// Fills the session's device list by hand instead of running a discovery, so that the printers
// meet exactly the names, flags and addresses a test wants.
class CliDeviceJson : public ::testing::Test {
protected:
    void AddDevice(const char* name, const char* ip, const char* dhcp)
    {
        DeviceRecord* record = AppendDeviceRecord(session.deviceList);
        // Ends this helper and not the calling test, which goes on with the device missing and
        // then fails on the printed text.
        ASSERT_NE(record, nullptr);
        CopyTextField(record->name, name);
        CopyTextField(record->ipText, ip);
        CopyTextField(record->netmaskText, "255.255.255.0");
        CopyTextField(record->gatewayText, "10.0.0.1");
        CopyTextField(record->dhcpFlag, dhcp);
        const uint8_t hw[6] = {0x02, 0x4c, 0x55, 0x00, 0x01, 0xff};
        std::memcpy(record->hwAddress, hw, sizeof hw);
        // The printers show the local address of this endpoint as the device's way in, so a test
        // that prints devices first sets endpoint 0's address in endpointTable.
        record->endpointIndex = 0;
    }

    ProtocolSession session;
    // Declared after the session because it refers to a part of it.
    EndpointTable& endpointTable = session.endpointTable;
};

// The first name holds an invalid byte, a quote and an escape character, the second ends inside a
// two-byte character. Neither may break the JSON or take the rest of the list with it, so the
// whole document is compared, down to the dhcp flags turned from "1" and "0" into true and false.
TEST_F(CliDeviceJson, OneOddDeviceKeepsTheDocumentWhole)
{
    endpointTable.endpointCount = 1;
    CopyTextField(endpointTable.localAddress[0], "10.0.0.2");
    AddDevice("NAS-\xFF\"\x1b", "10.0.0.20", "1");
    AddDevice("Caf\xC3", "10.0.0.21", "0");
    CapturedFile out;
    PrintDeviceJson(out.file(), session);
    EXPECT_EQ(out.Text(),
              "{\n  \"version\": 1,\n  \"devices\": [\n"
              "    {\"name\": \"NAS-" +
                  kReplacement +
                  "\\\"\\u001b\", \"ip\": \"10.0.0.20\", "
                  "\"netmask\": \"255.255.255.0\", \"gateway\": \"10.0.0.1\", \"dhcp\": true, "
                  "\"hwAddress\": \"02:4c:55:00:01:ff\", \"localAddress\": \"10.0.0.2\", "
                  "\"endpointIndex\": 0},\n"
                  "    {\"name\": \"Caf" +
                  kReplacement +
                  "\", \"ip\": \"10.0.0.21\", "
                  "\"netmask\": \"255.255.255.0\", \"gateway\": \"10.0.0.1\", \"dhcp\": false, "
                  "\"hwAddress\": \"02:4c:55:00:01:ff\", \"localAddress\": \"10.0.0.2\", "
                  "\"endpointIndex\": 0}\n  ],\n  \"conflicts\": []\n}\n");
}

// Both lists are present even when empty, so a script can read them without first asking whether
// they exist.
TEST_F(CliDeviceJson, NoDevicesIsAnEmptyList)
{
    CapturedFile out;
    PrintDeviceJson(out.file(), session);
    EXPECT_EQ(out.Text(), "{\n  \"version\": 1,\n  \"devices\": [],\n  \"conflicts\": []\n}\n");
}

// The listed device first, then the one the list left out; the same pair on
// standard error, a line each.
TEST_F(CliDeviceJson, DevicesAtOneAddressAreNamedInTheDocumentAndOnStandardError)
{
    endpointTable.endpointCount = 1;
    CopyTextField(endpointTable.localAddress[0], "10.0.0.2");
    AddDevice("NAS-01", "10.0.0.21", "0");
    const char* addresses[] = {"10.0.0.21", "10.0.0.40"};
    // The second round gives the addresses ending in 11 and 21, for 10.0.0.40. No device was added
    // at that address, so the expected output shows that a conflict is printed from its own record
    // and needs no entry in the device list.
    for (int i = 0; i < 2; ++i) {
        const uint8_t listed[6] = {0x02, 0x4c, 0x55, 0x00, 0x01, static_cast<uint8_t>(0x10 + i)};
        const uint8_t other[6] = {0x02, 0x4c, 0x55, 0x00, 0x02, static_cast<uint8_t>(0x20 + i)};
        NoteAddressConflict(session.addressConflicts, addresses[i], listed, other);
    }
    CapturedFile out;
    PrintDeviceJson(out.file(), session);
    // The searched text starts at the end of the last device and runs to the end of the document,
    // so it fixes the place of the conflicts as well as their order.
    EXPECT_NE(out.Text().find(
                  "\"endpointIndex\": 0}\n  ],\n  \"conflicts\": [\n"
                  "    {\"ip\": \"10.0.0.21\", \"hwAddresses\": [\"02:4c:55:00:01:10\", \"02:4c:55:00:02:20\"]},\n"
                  "    {\"ip\": \"10.0.0.40\", \"hwAddresses\": [\"02:4c:55:00:01:11\", \"02:4c:55:00:02:21\"]}\n"
                  "  ]\n}\n"),
              std::string::npos)
        << out.Text();
    CapturedFile err;
    WarnAddressConflicts(err.file(), session);
    EXPECT_EQ(err.Text(),
              "lumora-cli: two devices answer at 10.0.0.21: 02:4c:55:00:01:10 is listed, 02:4c:55:00:02:20 is not\n"
              "lumora-cli: two devices answer at 10.0.0.40: 02:4c:55:00:01:11 is listed, 02:4c:55:00:02:21 is not\n");

    // With the conflicts cleared the warning must write nothing at all, not even a heading.
    ClearAddressConflicts(session.addressConflicts);
    CapturedFile quiet;
    WarnAddressConflicts(quiet.file(), session);
    EXPECT_EQ(quiet.Text(), "");
}

// A language of the test's own: each word the tables print, and a wider
// heading than its column's values, so that the padding follows the
// translation. Sorted by the English text, as the catalogs are.
const CatalogEntry kTableWords[] = {
    {"(not known now)", "(gerade unbekannt)"},
    {"(remembered, not connected now)", "(gemerkt, nicht verbunden)"},
    {"DHCP", "DHCP"},
    {"Gateway", "Tor"},
    {"IP", "IP"},
    {"Name", "Gerätename"},
    {"Netmask", "Maske"},
    {"Via", "Über"},
    {"no", "nein"},
    {"yes", "ja"},
};
// The count is worked out from the array, so a word added above is included without a change here.
const Catalog kTableLanguage = {"xx", kTableWords, sizeof kTableWords / sizeof kTableWords[0]};

// The table for people speaks the language; the document for scripts, and
// what the devices said, stay as they are.
TEST_F(CliDeviceJson, TheTableSpeaksTheLanguageAndTheDocumentDoesNot)
{
    endpointTable.endpointCount = 1;
    CopyTextField(endpointTable.localAddress[0], "10.0.0.2");
    AddDevice("NAS-01", "10.0.0.20", "1");
    // A device whose name is also a word of the catalog. The name has to stay "yes" in both
    // tables, while the DHCP column of the device above turns from yes to ja.
    AddDevice("yes", "10.0.0.21", "0");
    AddDevice("\xE5\x90\x8D\xE5\x89\x8D", "10.0.0.22", "0"); // two wide characters, four columns
    CapturedFile english;
    PrintDeviceTable(english.file(), session, nullptr);
    EXPECT_EQ(english.Text(),
              "Name    IP         Netmask        Gateway   DHCP  Via\n"
              "NAS-01  10.0.0.20  255.255.255.0  10.0.0.1  yes   10.0.0.2\n"
              "yes     10.0.0.21  255.255.255.0  10.0.0.1  no    10.0.0.2\n"
              "\xE5\x90\x8D\xE5\x89\x8D    10.0.0.22  255.255.255.0  10.0.0.1  no    10.0.0.2\n");
    CapturedFile translated;
    // Padding counts columns, not bytes. The heading "Gerätename" is the widest entry of its
    // column with 10 columns in 11 bytes, and two spaces separate the columns. The name of two
    // wide characters takes 4 columns, so 8 spaces follow it here; in the English table, where
    // "NAS-01" is widest with 6, it is followed by 4.
    PrintDeviceTable(translated.file(), session, &kTableLanguage);
    EXPECT_EQ(translated.Text(),
              "Gerätename  IP         Maske          Tor       DHCP  Über\n"
              "NAS-01      10.0.0.20  255.255.255.0  10.0.0.1  ja    10.0.0.2\n"
              "yes         10.0.0.21  255.255.255.0  10.0.0.1  nein  10.0.0.2\n"
              "\xE5\x90\x8D\xE5\x89\x8D        10.0.0.22  255.255.255.0  10.0.0.1  nein  10.0.0.2\n");
    CapturedFile json;
    PrintDeviceJson(json.file(), session);
    // Printed after the translated table, to show that the document keeps its field names and its
    // true and false.
    EXPECT_NE(json.Text().find("\"name\": \"yes\", \"ip\": \"10.0.0.21\""), std::string::npos) << json.Text();
    EXPECT_NE(json.Text().find("\"dhcp\": false"), std::string::npos) << json.Text();
}

// The columns a text takes on a terminal, by which the table pads: wide
// characters take two, a combining mark none, whatever their bytes.
TEST(CliTable, ATextsWidthIsTheColumnsItTakes)
{
    // The rows are chosen so that neither bytes nor characters give the right answer: the two
    // characters of the third row are six bytes and four columns, and the accented e is two
    // characters and three bytes in one column.
    const struct {
        const char* text;
        size_t width;
    } cases[] = {
        {"NAS-01", 6},
        {"Ger\xC3\xA4tename", 10},
        {"\xE5\x90\x8D\xE5\x89\x8D", 4}, // 名前
        {"\xED\x95\x9C\xEA\xB5\xAD", 4}, // 한국
        {"\xEF\xBC\xAE\xEF\xBD\xB1", 3}, // fullwidth N, halfwidth katakana a
        {"e\xCC\x81", 1},                // e and a combining acute
        {"\xF0\x9F\x98\x80", 2},         // an emoji
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
}

// The companion's UTF-8 in a locale's own character set: each character the
// set has, in its bytes; '?' for one it lacks, never a byte of UTF-8.
TEST(CliCharsets, TextIsWrittenInTheLocalesCharacterSet)
{
    // One question mark stands for a whole missing character, not for each of its bytes: the euro
    // sign is three bytes of UTF-8 and becomes a single '?' in ISO-8859-1, while ISO-8859-15 has
    // it as the byte A4. The four-byte emoji likewise leaves one '?' in EUC-JP.
    const struct {
        const char* charset;
        std::string utf8;
        std::string written;
    } cases[] = {
        {"ISO-8859-1",
         "Gr\xC3\xB6\xC3\x9F"
         "e: 5 \xE2\x82\xAC",
         "Gr\xF6\xDF"
         "e: 5 ?"},
        {"ISO-8859-1", "\xE5\x90\x8D\xE5\x89\x8D NAS", "?? NAS"},
        {"ISO-8859-15", "5 \xE2\x82\xAC", "5 \xA4"},
        {"EUC-JP", "\xE5\x90\x8D\xE5\x89\x8D (NAS)", "\xCC\xBE\xC1\xB0 (NAS)"},
        {"EUC-JP", "\xF0\x9F\x98\x80!", "?!"},
        {"EUC-JP", "", ""},
        // A character cut off at the very end is shown as one that is not there.
        {"ISO-8859-1", "ab\xC3", "ab?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextInCharset(c.utf8, c.charset), c.written) << c.charset << " " << c.utf8;
    }
}

// A JSON document stays UTF-8 in every locale; only what people read is
// converted.
TEST(CliCharsets, AJsonDocumentIsLeftInUtf8)
{
    // The option counts wherever it stands after the program's name, before or after the command,
    // but it must match as a whole word: --jsonl is not --json.
    const struct {
        std::vector<const char*> words;
        bool json;
    } cases[] = {
        {{"lumora-cli", "discover", "--json"}, true},   {{"lumora-cli", "--json", "discover"}, true},
        {{"lumora-cli", "drives", "--json"}, true},     {{"lumora-cli", "discover"}, false},
        {{"lumora-cli", "discover", "--jsonl"}, false}, {{"lumora-cli"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WritesJsonDocument(static_cast<int>(c.words.size()), c.words.data()), c.json) << c.words.back();
    }
}

// The C streams hand over their bytes wherever their buffer ends: a
// character split between two pieces still comes out whole.
TEST(CliCharsets, ACharacterSplitBetweenPiecesIsConvertedWhole)
{
    // The six bytes go in one at a time, so the converter has to hold an unfinished character from
    // one call to the next. Finish must be called last, to bring out whatever is still held; the
    // pieces together have to make the four bytes of the two characters.
    CharsetConverter converter("EUC-JP");
    ASSERT_TRUE(converter.Works());
    const std::string text = "\xE5\x90\x8D\xE5\x89\x8D";
    std::string written;
    for (const char& byte : text) written += converter.Convert(&byte, 1);
    written += converter.Finish();
    EXPECT_EQ(written, "\xCC\xBE\xC1\xB0");
    // For a character set the system does not know the converter reports that it does not work,
    // and TextInCharset then returns the UTF-8 unchanged instead of losing the text.
    EXPECT_FALSE(CharsetConverter("NO-SUCH-CHARSET").Works());
    EXPECT_EQ(TextInCharset("Gr\xC3\xB6\xC3\x9F"
                            "e",
                            "NO-SUCH-CHARSET"),
              "Gr\xC3\xB6\xC3\x9F"
              "e")
        << "as written";
}

// The fake LAN's clock, but each one-second pause of the probe's wait first
// lets its worker have made its call and written what it was answered.
class SettlingClock final : public Clock {
public:
    // Keeps references to both, so the clock must not outlive them. The test below creates it
    // after the LAN and the check, and so it is destroyed before them.
    SettlingClock(Clock& inner, ScriptedConnectionCheck& check) : inner_(inner), check_(check) {}

    void SleepMilliseconds(int milliseconds) override
    {
        // The pause of exactly 1000 milliseconds is how the probe's wait is recognized; other
        // pauses go straight to the inner clock. Without this step the result would depend on
        // whether the worker happened to finish before the fake time had passed.
        if (milliseconds == 1000) {
            EXPECT_TRUE(check_.Settled(1));
        }
        inner_.SleepMilliseconds(milliseconds);
    }
    int64_t NowMilliseconds() override { return inner_.NowMilliseconds(); }
    uint32_t SeedValue() override { return inner_.SeedValue(); }

private:
    Clock& inner_;
    ScriptedConnectionCheck& check_;
};

// What one run of a command said and how it ended.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// `run()`, the command, with what it writes to standard output and error kept.
template <typename Run>
CliRun Captured(Run run)
{
    // Googletest allows one capture of a stream at a time, so run() must not capture either stream
    // itself. A check that fails inside run() is reported on standard output and so ends up in the
    // captured text.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = run();
    // What the command left in the C streams' buffers belongs to this run, so it is pushed out
    // before the captures end.
    std::fflush(stdout);
    std::fflush(stderr);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    return {status, out, err};
}

// The companion's entry point over `session` and the fake `system`, with
// `words` after its name.
CliRun RunCliOver(ProtocolSession& session, FakeCliSystem& system, std::vector<std::string> words)
{
    // The name goes in before the pointers are taken. Inserting a word later could move the
    // strings and leave argv pointing at freed memory.
    words.insert(words.begin(), "lumora-cli");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    // Ends the array as main's argv is ended. The null is not part of the count, which is taken
    // from words.
    argv.push_back(nullptr);
    const CliServices services = system.Services();
    return Captured([&] { return RunCli(session, services, static_cast<int>(words.size()), argv.data()); });
}

// A web server out of reach is told by what the device still answers: there
// without a web server, or gone; scripts tell the two apart by the status.
TEST(CliOpen, AnUnreachedWebServerIsToldAsMissingOrTheDeviceAsGone)
{
    // How the scripted connection ends: kReached answers 1, kRefused answers 0, and kSilent gives
    // no answer until the command has returned, so that its wait runs out.
    enum class Web { kReached, kRefused, kSilent };
    const char* const missing = "NAS-ARCHIVE (192.168.0.32) has no web interface on port 80.\n";
    const char* const gone = "Device is no longer available.\n";
    // Refusal and silence must lead to the same result; what decides is whether the device still
    // answers. If it does, the status is 5 and the message names it; if not, the status is 3. An
    // empty device name is replaced by the address, which is why that row shows the address twice.
    const struct {
        const char* what;
        std::string name;
        Web web;
        bool gone; // the device answers nothing after the discovery
        bool print;
        int status;
        std::string out;
        std::string err;
        std::vector<std::string> starts;
    } cases[] = {
        {"reached, printed", "NAS-ARCHIVE", Web::kReached, false, true, 0, "http://192.168.0.32\n", "", {}},
        {"reached, opened", "NAS-ARCHIVE", Web::kReached, false, false, 0, "", "", {"browser http://192.168.0.32"}},
        {"refused, the device there", "NAS-ARCHIVE", Web::kRefused, false, true, 5, "", missing, {}},
        {"no answer, the device there", "NAS-ARCHIVE", Web::kSilent, false, false, 5, "", missing, {}},
        {"refused, the device gone", "NAS-ARCHIVE", Web::kRefused, true, true, 3, "", gone, {}},
        {"no answer, the device gone", "NAS-ARCHIVE", Web::kSilent, true, false, 3, "", gone, {}},
        {"a name with control characters",
         "NAS\x1b[2J",
         Web::kRefused,
         false,
         true,
         5,
         "",
         "NAS?[2J (192.168.0.32) has no web interface on port 80.\n",
         {}},
        {"no name",
         "",
         Web::kRefused,
         false,
         true,
         5,
         "",
         "192.168.0.32 (192.168.0.32) has no web interface on port 80.\n",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ScriptedDevice> devices(1);
        devices[0].profile.name = c.name;
        devices[0].answers[19] = "0"; // ssl: http
        FakeLan lan;
        ProtocolSession session;
        lan.Install(session);
        Attach(lan, devices);
        const auto check = std::make_shared<ScriptedConnectionCheck>();
        check->CountOwnersNow();
        SettlingClock clock(lan, *check);
        session.protocolServices.clock = &clock;
        OpenEndpoints(session);
        DiscoverDevice(session, 3, 3, "192.168.0.32");
        ASSERT_NE(FindDeviceByAddress(session.deviceList, "192.168.0.32"), nullptr);
        CopyTextField(session.selectionContext.deviceAddress, "192.168.0.32");
        CopyTextField(session.selectionContext.shareHost, "192.168.0.32");
        // Only now, after the discovery: the device is still in the session's list but can be
        // reached from nowhere, which is what a device switched off in the meantime looks like.
        if (c.gone) devices[0].reachableFrom = {};
        // Set before the command runs, so that the probe finds its answer waiting. In the silent
        // rows nothing is set and the worker stays in its call.
        if (c.web != Web::kSilent) check->Answer(c.web == Web::kReached ? 1 : 0);
        RecordingLauncher launcher;

        const CliRun run = Captured([&] { return OpenWebInterfaceCommand(session, c.print, check, launcher); });

        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(launcher.starts, c.starts);
        // One probe per command, whatever came of it. The size is asserted because the next lines
        // read the first entry.
        ASSERT_EQ(check->Calls().size(), 1u);
        EXPECT_EQ(check->Calls()[0].host, "192.168.0.32");
        EXPECT_EQ(check->Calls()[0].port, 80);
        // The question that told them apart leaves the selection as it was.
        EXPECT_STREQ(session.selectionContext.deviceAddress, "192.168.0.32");
        // Lets the worker of a silent row finish. It comes after the run has been judged, so the
        // answer cannot change the result, and before the wait below, which needs the worker to
        // end.
        if (c.web == Web::kSilent) check->Answer(0); // the connect that never ended in the wait
        EXPECT_TRUE(check->Settled(1)) << "the probe's worker still runs";
        FreeDeviceList(session.deviceList);
        CloseEndpoints(session);
    }
}

// Drives come in falling order of their letters, and C is left out because it is a fixed drive.
// The three states differ in JSON: connected is true for a mounted share, false for one that is
// remembered but not mounted, and null when the service does not answer. The last two have a null
// remotePath even where the fake holds a path.
TEST(CliDrives, ListAsJsonAndAsText)
{
    FakeNetworkDrives drives;
    drives.Map('Z', "\\\\nas\\public");
    drives.letters['Y'] = {kDriveRemote, "\\\\nas\\media", false}; // remembered, not mounted
    drives.letters['C'] = {kDriveFixed, "", true};
    CapturedFile json;
    PrintDriveList(json.file(), drives, true, nullptr);
    EXPECT_EQ(json.Text(),
              "{\n  \"version\": 1,\n  \"drives\": [\n"
              "    {\"letter\": \"Z\", \"remotePath\": \"\\\\\\\\nas\\\\public\", \"connected\": true},\n"
              "    {\"letter\": \"Y\", \"remotePath\": null, \"connected\": false}\n  ]\n}\n");
    CapturedFile text;
    PrintDriveList(text.file(), drives, false, nullptr);
    EXPECT_EQ(text.Text(), "Z:  \\\\nas\\public\nY:  (remembered, not connected now)\n");
    // The fourth value is what separates this drive from Y: its service gives no answer, so its
    // state is unknown and not merely unconnected. The letter stays in the fake for the lists that
    // follow, the translated ones included.
    drives.letters['X'] = {kDriveRemote, "\\\\nas\\backup", true, false}; // its service does not answer
    CapturedFile unknown;
    PrintDriveList(unknown.file(), drives, false, nullptr);
    EXPECT_EQ(unknown.Text(),
              "Z:  \\\\nas\\public\nY:  (remembered, not connected now)\n"
              "X:  (not known now) The service does not answer.\n");
    CapturedFile unknownJson;
    PrintDriveList(unknownJson.file(), drives, true, nullptr);
    EXPECT_EQ(unknownJson.Text(),
              "{\n  \"version\": 1,\n  \"drives\": [\n"
              "    {\"letter\": \"Z\", \"remotePath\": \"\\\\\\\\nas\\\\public\", \"connected\": true},\n"
              "    {\"letter\": \"Y\", \"remotePath\": null, \"connected\": false},\n"
              "    {\"letter\": \"X\", \"remotePath\": null, \"connected\": null}\n  ]\n}\n");

    // In another language the states are its words; the service's reason
    // and the share's path as they came, and the document as in English.
    CapturedFile translated;
    PrintDriveList(translated.file(), drives, false, &kTableLanguage);
    EXPECT_EQ(translated.Text(),
              "Z:  \\\\nas\\public\nY:  (gemerkt, nicht verbunden)\n"
              "X:  (gerade unbekannt) The service does not answer.\n");
    CapturedFile translatedJson;
    // Compared with the English document as a whole, so a single translated word in it would fail
    // the test.
    PrintDriveList(translatedJson.file(), drives, true, &kTableLanguage);
    EXPECT_EQ(translatedJson.Text(), unknownJson.Text());

    FakeNetworkDrives none;
    CapturedFile empty;
    PrintDriveList(empty.file(), none, true, nullptr);
    EXPECT_EQ(empty.Text(), "{\n  \"version\": 1,\n  \"drives\": []\n}\n");
}

// Elevated, the mapping is made where Explorer does not look: one line on
// standard error says so, and nothing is said otherwise.
TEST(CliDrives, AnElevatedConnectWarnsInOneLine)
{
    for (const bool elevated : {false, true}) {
        SCOPED_TRACE(elevated);
        FakeSystemFacts facts;
        facts.elevated = elevated;
        CapturedFile err;
        WarnWhenElevated(err.file(), facts);
        EXPECT_EQ(err.Text(),
                  elevated ? "lumora-cli: run as administrator, the drive will be hidden from Explorer\n" : "");
    }
}

// An empty line is an empty password, but an input with no line at all is a missing one. A
// carriage return before the newline is dropped and does not count against the limit: the longest
// password passes with "\r\n" after it. One more letter makes it too long, and the buffer then
// holds the first kSharePasswordLimit bytes.
TEST(CliPassword, LinesAreKeptWholeOrReportedTooLong)
{
    const std::string longest(kSharePasswordLimit, 'p');
    struct Case {
        std::string input;
        PasswordRead read;
        std::string kept;
    } cases[] = {
        {"s3cret\n", PasswordRead::kRead, "s3cret"},
        {"s3cret\r\n", PasswordRead::kRead, "s3cret"},
        {"no newline", PasswordRead::kRead, "no newline"},
        {"\n", PasswordRead::kRead, ""},
        {"", PasswordRead::kMissing, ""},
        {longest + "\n", PasswordRead::kRead, longest},
        {longest + "\r\n", PasswordRead::kRead, longest},
        {longest + "q\n", PasswordRead::kTooLong, longest},
        {std::string(1000, 'x') + "\n", PasswordRead::kTooLong, std::string(kSharePasswordLimit, 'x')},
        {"first\nsecond\n", PasswordRead::kRead, "first"},
    };
    for (const Case& c : cases) {
        // A memory stream of size zero may be refused, so the empty input is read from /dev/null,
        // which ends at once. The const_cast is harmless because the stream is opened for reading
        // and does not write to the text.
        FILE* in = c.input.empty() ? std::fopen("/dev/null", "r")
                                   : fmemopen(const_cast<char*>(c.input.data()), c.input.size(), "r");
        ASSERT_NE(in, nullptr);
        // One byte more than the limit, for the ending zero.
        char password[kSharePasswordLimit + 1];
        // Filled with letters and no zero, so the comparison below also shows that the function
        // ends the text itself, even when no password was read.
        std::memset(password, 'Z', sizeof password);
        EXPECT_EQ(ReadPasswordLine(in, password, sizeof password), c.read) << c.input.substr(0, 20);
        EXPECT_EQ(std::string(password), c.kept) << c.input.substr(0, 20);
        std::fclose(in);
    }
}

// A closed standard input fails its reads instead of ending: no password
// was given, which is not an empty one.
TEST(CliPassword, AnInputThatCannotBeReadGivesNoPassword)
{
    // Opened for writing, so that a read fails with an error instead of finding the end of the
    // file.
    FILE* unreadable = std::fopen("/dev/null", "w");
    ASSERT_NE(unreadable, nullptr);
    char password[kSharePasswordLimit + 1];
    std::memset(password, 'Z', sizeof password);
    EXPECT_EQ(ReadPasswordLine(unreadable, password, sizeof password), PasswordRead::kMissing);
    EXPECT_EQ(std::string(password), "");
    std::fclose(unreadable);
}

// The companion over fakes of every system service.
class CliUsage : public ::testing::Test {
protected:
    // Runs the companion's entry point in a session whose socket layer fails
    // the test on any use of the network.
    CliRun RunCommandLine(std::vector<std::string> words)
    {
        ProtocolSession session;
        session.protocolServices = ServicesWithoutNetwork();
        return RunCliOver(session, system, std::move(words));
    }

    // Shared by the runs of one test while each run gets a new session: prompts, secrets, settings
    // and drive attempts add up from one command line to the next.
    FakeCliSystem system;
};

// Status 2 is for a command line that cannot be carried out as written. Standard output stays
// empty, so a script never takes the complaint for data; the reason and the hint to --help go to
// standard error.
TEST_F(CliUsage, BadCommandLinesExitTwoBeforeAnyNetworkUse)
{
    // Share paths name loopback: should a check be missed, the drive service
    // may try the share, and nothing must leave the machine.
    const std::string longUser(kShareUserLimit + 1, 'u');
    struct Case {
        std::vector<std::string> words;
        const char* reason;
    } cases[] = {
        {{}, "no command given"},
        {{"nonsense"}, "unknown command: nonsense"},
        {{"discover", "extra"}, "wrong number of arguments for discover"},
        {{"discover", "--table"}, "discover has no option --table"},
        {{"volumes"}, "wrong number of arguments for volumes"},
        {{"volumes", "--json"}, "wrong number of arguments for volumes"},
        {{"domain", "10.77.1.20", "10.77.1.21"}, "wrong number of arguments for domain"},
        {{"ssl", "10.77.001.20"}, "not a dotted IPv4 address: 10.77.001.20"},
        {{"login", "10.77.1.20", "--json"}, "login has no option --json"},
        {{"login", "10.77.1.20", "abcdefghijklmnopq"}, "a user name has at most 16 bytes"},
        {{"set-ip", "10.77.1.20", "10.77.1.40", "255.255.0"}, "not a dotted IPv4 address: 255.255.0"},
        {{"set-ip", "10.77.1.20", "10.77.1.40"}, "wrong number of arguments for set-ip"},
        {{"dhcp", "nas"}, "not a dotted IPv4 address: nas"},
        {{"drives", "list"}, "unknown drives command: list"},
        {{"drives", "--table"}, "drives takes only --json"},
        {{"drives", "restore", "now"}, "drives restore takes no arguments"},
        {{"drives", "connect", "Z"}, "drives connect takes a letter and \\\\host\\share"},
        {{"drives", "connect", "ZZ", "\\\\127.0.0.1\\public"}, "drives connect takes a letter"},
        {{"drives", "connect", "Z", "//nas/public"}, "must have the form \\\\host\\share"},
        {{"drives", "connect", "Z", "\\\\nas"}, "must have the form \\\\host\\share"},
        {{"drives", "connect", "Z", "\\\\n@s\\public"}, "host name of the network path"},
        {{"drives", "connect", "Z", "\\\\nas\\pub\\lic"}, "share name of the network path"},
        {{"drives", "connect", "Z", "\\\\nas\\caf\xE9"}, "The share name of the network path is not valid UTF-8."},
        {{"drives", "connect", "Z", "\\\\nas\\EUR\xE2\x82"}, "not valid UTF-8"},
        {{"drives", "connect", "Z", "\\\\127.0.0.1\\public", "--user"}, "--user needs a user name"},
        {{"drives", "connect", "Z", "\\\\127.0.0.1\\public", "--user", longUser},
         "a share's user name has at most 255 bytes"},
        {{"drives", "connect", "Z", "\\\\127.0.0.1\\public", "--remember"}, "no option --remember"},
        {{"drives", "disconnect"}, "drives disconnect takes a letter"},
        {{"drives", "disconnect", "Z", "--now"}, "no option --now"},
        {{"drives", "disconnect", "Z", "Y"}, "drives disconnect takes a letter"},
    };
    for (const Case& c : cases) {
        // The words joined together, to name the row in a failure.
        std::string line;
        for (const std::string& word : c.words) line += word + " ";
        const CliRun run = RunCommandLine(c.words);
        EXPECT_EQ(run.status, 2) << line << run.err;
        EXPECT_EQ(run.out, "") << line;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << line << run.err;
        EXPECT_NE(run.err.find("Try 'lumora-cli --help'."), std::string::npos) << line;
    }
    // Checked once, after all the rows: none of them got as far as the drive service, and none
    // asked for a password before its arguments had been found wrong.
    EXPECT_EQ(system.drives.attempts.size(), 0u);
    EXPECT_EQ(system.passwords.prompts.size(), 0u);
}

// A lower-case letter and a colon after it are accepted and become the plain capital, and options
// may stand before, between or after the arguments. A user name of exactly kShareUserLimit bytes
// is still taken, the counterpart of the refusal one byte above it.
TEST(CliDrives, CommandLinesAtTheBoundsAreRead)
{
    const std::string longestUser(kShareUserLimit, 'u');
    DriveCommand command;
    ASSERT_EQ(ReadDriveCommand({"connect", "z:", "\\\\nas\\public", "--user", longestUser, "--session"}, command), 0);
    EXPECT_EQ(command.verb, DriveCommand::kConnect);
    EXPECT_EQ(command.letter, 'Z');
    EXPECT_EQ(command.remotePath, "\\\\nas\\public");
    EXPECT_EQ(command.user, longestUser);
    EXPECT_TRUE(command.session);

    ASSERT_EQ(ReadDriveCommand({"connect", "--user", "DOM\\me", "Y", "\\\\nas\\media"}, command), 0);
    EXPECT_EQ(command.letter, 'Y');
    EXPECT_EQ(command.user, "DOM\\me");
    // The same command object was filled with --session a moment ago, so this shows that each
    // reading starts from the defaults and does not inherit options.
    EXPECT_FALSE(command.session);

    ASSERT_EQ(ReadDriveCommand({"disconnect", "--force", "x"}, command), 0);
    EXPECT_EQ(command.verb, DriveCommand::kDisconnect);
    EXPECT_EQ(command.letter, 'X');
    EXPECT_TRUE(command.force);

    ASSERT_EQ(ReadDriveCommand({"--json"}, command), 0);
    EXPECT_EQ(command.verb, DriveCommand::kList);
    EXPECT_TRUE(command.json);
    ASSERT_EQ(ReadDriveCommand({"restore"}, command), 0);
    EXPECT_EQ(command.verb, DriveCommand::kRestore);
}

// Words from the command line are repeated in the messages, so they need the same treatment as
// names from devices: a line end becomes two question marks, one for each of its characters, and
// an invalid byte becomes the replacement character.
TEST_F(CliUsage, ControlCharactersOfTheCommandLineNeverReachTheTerminal)
{
    const struct {
        std::vector<std::string> words;
        const char* shown;
    } cases[] = {
        {{"vol\x1b[2Jumes"}, "unknown command: vol?[2Jumes"},
        {{"ssl", "10.77.1.20\r\n"}, "not a dotted IPv4 address: 10.77.1.20??"},
        {{"drives", "connect", "Z", "\\\\127.0.0.1\\public", "--x\x07"}, "no option --x?"},
        {{"drives",
          "\xC2\x9B"
          "31m"},
         "unknown drives command: ?31m"},
        {{"nonsense\xFF"}, "unknown command: nonsense\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCommandLine(c.words);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.shown), std::string::npos) << run.err;
        // Read as unsigned because a plain char may be signed: the bytes of the replacement
        // character would then be negative and fail a comparison with 0x20.
        for (unsigned char byte : run.err) {
            EXPECT_TRUE(byte >= 0x20 || byte == '\n') << "control byte " << int(byte) << " in " << run.err;
        }
        EXPECT_EQ(run.err.find("\xC2\x9B"), std::string::npos);
        EXPECT_EQ(run.err.find('\xFF'), std::string::npos);
    }
}

// Help comes before the check of the arguments: "volumes -h" has no address and would otherwise be
// an error with status 2. It is an answer and not a complaint, so it goes to standard output with
// status 0.
TEST_F(CliUsage, EveryCommandAnswersHelpWithItsOwnUsage)
{
    const struct {
        std::vector<std::string> words;
        const char* usage;
    } cases[] = {
        {{"discover", "--help"}, "Usage: lumora-cli discover [--json] [--in-turn]\n"},
        {{"volumes", "-h"}, "Usage: lumora-cli volumes IP [--json]\n"},
        {{"domain", "10.77.1.20", "--help"}, "Usage: lumora-cli domain IP [--json]\n"},
        {{"ssl", "--help"}, "Usage: lumora-cli ssl IP [--json]\n"},
        {{"login", "--help"}, "Usage: lumora-cli login IP [USER]\n"},
        {{"set-ip", "--help"}, "Usage: lumora-cli set-ip IP NEW NETMASK [GATEWAY] [--force]\n"},
        {{"dhcp", "--help"}, "Usage: lumora-cli dhcp IP\n"},
        {{"drives", "--help"}, "Usage: lumora-cli drives [--json]\n   or: lumora-cli drives connect"},
        {{"drives", "connect", "--help"}, "Usage: lumora-cli drives connect LETTER"},
        {{"drives", "disconnect", "Z", "--help"}, "Usage: lumora-cli drives disconnect LETTER [--force]\n\n"},
        {{"drives", "restore", "--help"}, "Usage: lumora-cli drives restore\n\n"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCommandLine(c.words);
        EXPECT_EQ(run.status, 0) << c.usage << run.err;
        // Searching backwards from position 0 can match only at the very start, so the output has
        // to begin with the usage.
        EXPECT_EQ(run.out.rfind(c.usage, 0), 0u) << run.out;
        EXPECT_NE(run.out.find("Exit status"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
    const CliRun whole = RunCommandLine({"--help"});
    EXPECT_EQ(whole.status, 0);
    for (const char* synopsis : {"  discover [--json]", "  drives restore", "  --version"}) {
        EXPECT_NE(whole.out.find(synopsis), std::string::npos) << synopsis;
    }
}

// Status 1 and not 2: the command line is right, and what stops the command is the name kept in
// the settings.
TEST_F(CliUsage, ADefaultAdministratorNameTooLongForTheDeviceIsRefusedBeforeAnyNetworkUse)
{
    // Seventeen bytes in nine letters: a name the device would get cut.
    system.settings.values[kAdminUserKey] = "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4x";
    const CliRun run = RunCommandLine({"login", "10.77.1.20"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(kAdminUserTooLongText) + "\n");
}

// The companion among devices of the fake LAN, one device unless a test
// sets its own.
class CliOverLan : public CliUsage {
protected:
    // One run of the companion on a fresh LAN, as one process has it.
    CliRun Run(std::vector<std::string> words)
    {
        // A new session and a new LAN for each run: no device is known at the start, and the LAN's
        // list of sent datagrams covers this run alone. The devices are not made anew, so an
        // address that one command changed is still changed for the next.
        session = std::make_unique<ProtocolSession>();
        lan = std::make_unique<FakeLan>(std::vector<std::string>{"192.168.0.10"});
        lan->Install(*session);
        Attach(*lan, devices);
        return RunCliOver(*session, system, std::move(words));
    }

    // The last run's session, as the command left it.
    std::unique_ptr<ProtocolSession> session;
    std::unique_ptr<FakeLan> lan;
    // Attached to each new LAN as they stand. Orders change these objects in place, so a test can
    // read a device's new address here, and has to reset the devices itself when it wants them
    // fresh.
    std::vector<ScriptedDevice> devices = std::vector<ScriptedDevice>(1);
};

// set-ip among devices of the fake LAN; the default administrator's name
// is too long, so a command that gets as far as the login stops there,
// before the keyring or the device is asked.
class CliSetIp : public CliOverLan {
protected:
    void SetUp() override
    {
        // 25 bytes, well over the 16 that an administrator's name may have.
        system.settings.values[kAdminUserKey] = "operator-of-the-long-name";
        devices.assign(2, ScriptedDevice{});
        devices[0].profile.name = "NAS-OFFICE";
        devices[1].profile.name = "NAS-SECOND";
        devices[1].profile.ipv4 = {192, 168, 0, 41};
        devices[1].profile.hwAddress[5] = 0x41;
        // Later than the device changed: a discovery that stopped at its
        // reply would not know this one.
        devices[1].latencyMicroseconds = 400000;
    }

    int LoginsSent() const
    {
        int n = 0;
        // Adds 1 for each login among the datagrams. The byte at 21 is looked at only when the
        // first byte has matched, so a datagram of another kind is not read that far.
        for (const auto& datagram : lan->sent) n += datagram.bytes[0] == 3 && datagram.bytes[21] == 4;
        return n;
    }
};

TEST_F(CliSetIp, AnAddressAnotherDeviceHoldsIsRefusedUnlessForced)
{
    // The whole of standard error for the first row. It names the holder by its name and hardware
    // address, so the user can tell which device is in the way, and says that nothing was sent.
    const char* const held =
        "192.168.0.41 is held by NAS-SECOND (00:11:22:33:44:41). Nothing was sent; --force "
        "gives the address anyway.\n";
    const struct {
        std::vector<std::string> words;
        const char* err; // all of standard error
    } cases[] = {
        {{"set-ip", "192.168.0.32", "192.168.0.41", "255.255.255.0"}, held},
        {{"set-ip", "192.168.0.32", "192.168.0.41", "255.255.255.0", "--force"}, nullptr},
        {{"set-ip", "--force", "192.168.0.32", "192.168.0.41", "255.255.255.0"}, nullptr},
        {{"set-ip", "192.168.0.32", "192.168.0.32", "255.255.255.0"}, nullptr}, // its own address
        {{"set-ip", "192.168.0.32", "192.168.0.60", "255.255.255.0", "192.168.0.1"}, nullptr},
        // The holder answers before the device changed, so even the
        // discovery that stops at the device's reply knows it.
        {{"set-ip", "192.168.0.41", "192.168.0.32", "255.255.255.0"},
         "192.168.0.32 is held by NAS-OFFICE (00:11:22:33:44:55). Nothing was sent; --force gives the address "
         "anyway.\n"},
        {{"set-ip", "192.168.0.41", "192.168.0.32", "255.255.255.0", "--force"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[2] + (c.words.size() > 4 ? " " + c.words[4] : ""));
        const CliRun run = Run(c.words);
        // Rows that pass the address check also end with status 1, because the login then refuses
        // the long name. Only the text on standard error tells the two ends apart.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // Past the check, the login's refusal of the long default name.
        EXPECT_EQ(run.err, c.err != nullptr ? std::string(c.err) : std::string(kAdminUserTooLongText) + "\n");
        EXPECT_EQ(LoginsSent(), 0);
    }
    // The option is not counted as an argument, so the "x" after it is taken as the gateway's
    // place or a stray word and refused as a bad command line.
    EXPECT_EQ(Run({"set-ip", "192.168.0.32", "192.168.0.41", "255.255.255.0", "--force", "x"}).status, 2);
    EXPECT_EQ(Run({"dhcp", "192.168.0.32", "--force"}).status, 2) << "set-ip's option alone";
}

// The administrator's login of login, set-ip and dhcp over one device of
// the fake LAN: the status a script tells the ends apart by, and a prompt
// only where a password is wanted.
class CliLogin : public CliOverLan {
protected:
    // A subCode of 0 means that the second byte is not compared, so Sent(5) counts all datagrams
    // of that kind.
    int Sent(uint8_t kind, uint8_t subCode = 0) const
    {
        int n = 0;
        for (const auto& datagram : lan->sent) {
            n += datagram.bytes[0] == kind && (subCode == 0 || datagram.bytes[21] == subCode);
        }
        return n;
    }
};

TEST_F(CliLogin, StatusesAndPromptsTellTheLoginsEnds)
{
    // The addresses in these words are those of a fresh device, which each row gets before its
    // run.
    const std::vector<std::string> setIp = {"set-ip", "192.168.0.32", "192.168.0.60", "255.255.255.0"};
    const std::vector<std::string> dhcp = {"dhcp", "192.168.0.32"};
    const std::vector<std::string> login = {"login", "192.168.0.32"};
    const std::string ask = "Administrator password for admin: ";
    const char* const wrong = "Wrong administrator password input!\n";
    const char* const silent = "The device did not answer.\n";
    const char* const tooLong = "An administrator password has at most 16 bytes; it was not sent.\n";
    enum Device { kEmptyPassword, kPassword, kSilent };
    // set-ip and dhcp first try the password from the keyring, or an empty one, without asking; a
    // prompt follows only when the device refuses it. With "s3cret" in the keyring one login is
    // enough; with nothing there and "s3cret" typed it takes two. The login command asks at once
    // and sends a single login. A device that does not answer gives status 3 without a second try,
    // a refused password status 4.
    const struct {
        const char* what;
        std::vector<std::string> words;
        Device device;
        std::string kept; // the keyring's default password
        // The lines the fake hands out at a prompt, in order; an empty list is an input that has
        // ended. The silent rows still offer a line, so that an unwanted prompt would be answered
        // and show up in the list of prompts.
        std::vector<std::string> typed;
        int status;
        std::vector<std::string> prompts;
        std::string err;
        int logins;
    } cases[] = {
        {"set-ip, the defaults taken", setIp, kEmptyPassword, "", {}, 0, {}, "", 1},
        {"set-ip, the keyring's password taken", setIp, kPassword, "s3cret", {}, 0, {}, "", 1},
        {"set-ip, refused, then the right one typed", setIp, kPassword, "", {"s3cret"}, 0, {ask}, "", 2},
        {"set-ip, refused twice", setIp, kPassword, "", {"guess"}, 4, {ask}, wrong, 2},
        {"set-ip, refused, and the input ended", setIp, kPassword, "", {}, 4, {ask}, wrong, 2},
        {"set-ip, refused, a password too long typed",
         setIp,
         kPassword,
         "",
         {std::string(17, 'p')},
         1,
         {ask},
         tooLong,
         2},
        {"set-ip, no answer to the login", setIp, kSilent, "", {"never asked"}, 3, {}, silent, 1},
        {"dhcp, the defaults taken", dhcp, kEmptyPassword, "", {}, 0, {}, "", 1},
        {"dhcp, refused, then the right one typed", dhcp, kPassword, "", {"s3cret"}, 0, {ask}, "", 2},
        {"dhcp, refused twice", dhcp, kPassword, "", {"guess"}, 4, {ask}, wrong, 2},
        {"dhcp, no answer to the login", dhcp, kSilent, "", {"never asked"}, 3, {}, silent, 1},
        {"login, taken", login, kPassword, "", {"s3cret"}, 0, {"Password for admin: "}, "", 1},
        {"login, refused", login, kPassword, "", {"guess"}, 4, {"Password for admin: "}, wrong, 1},
        {"login, no answer", login, kSilent, "", {"s3cret"}, 3, {"Password for admin: "}, silent, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        devices.assign(1, ScriptedDevice{});
        devices[0].adminPassword = c.device == kEmptyPassword ? "" : "s3cret";
        devices[0].answersLogins = c.device != kSilent;
        system.secrets.secrets.clear();
        // An empty kept means no entry in the keyring at all, not an entry with an empty password.
        if (!c.kept.empty()) system.secrets.secrets[kAdminPasswordSecret] = c.kept;
        system.passwords.lines.assign(c.typed.begin(), c.typed.end());
        system.passwords.prompts.clear();

        const CliRun run = Run(c.words);

        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(system.passwords.prompts, c.prompts);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(Sent(3, 4), c.logins);
        // Only set-ip and dhcp send an order once the login is accepted, and they send it once.
        // The login command must not change anything on the device.
        const bool ordered = c.status == 0 && c.words[0] != "login";
        EXPECT_EQ(Sent(5), ordered ? 1 : 0) << "an order only after an accepted login";
        EXPECT_STREQ(session->selectionContext.password, "") << "no password is kept past the login";
        // The texts printed on success are left to the next test; here it matters that a failure
        // writes nothing to standard output.
        if (c.status != 0) {
            EXPECT_EQ(run.out, "");
        }
    }
}

// What a command says on success, and that the device took the order.
TEST_F(CliLogin, AnAcceptedOrderSaysTheDevicesNewAddress)
{
    const CliRun setIp = Run({"set-ip", "192.168.0.32", "192.168.0.60", "255.255.255.0", "192.168.0.254"});
    EXPECT_EQ(setIp.status, 0) << setIp.err;
    EXPECT_EQ(setIp.out, "The device now has the address 192.168.0.60.\n");
    EXPECT_EQ(devices[0].profile.ipv4, (Ipv4{192, 168, 0, 60}));
    EXPECT_EQ(devices[0].profile.gateway, "192.168.0.254");

    const CliRun dhcp = Run({"dhcp", "192.168.0.60"});
    EXPECT_EQ(dhcp.status, 0) << dhcp.err;
    EXPECT_EQ(dhcp.out, "DHCP client enabled.\nThe device now has the address 192.168.0.77.\n");

    // The typed line has to be in place before the run, as login always asks. It is empty, which
    // is a password all the same and the one that this device accepts.
    const CliRun login = [&] {
        system.passwords.lines = {""};
        return Run({"login", "192.168.0.77"});
    }();
    EXPECT_EQ(login.status, 0) << login.err;
    EXPECT_EQ(login.out, "Login accepted.\n");
}

TEST_F(CliLogin, NoDeviceAtTheAddressIsStatusThreeWithoutAPrompt)
{
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"set-ip", "192.168.0.99", "192.168.0.60", "255.255.255.0"},
          {"dhcp", "192.168.0.99"},
          {"login", "192.168.0.99", "admin"}}) {
        SCOPED_TRACE(words[0]);
        // A password is ready although none should be asked for. If the command did prompt, it
        // would go on to a login, and both checks below would show it.
        system.passwords.lines = {"s3cret"};
        system.passwords.prompts.clear();
        const CliRun run = Run(words);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.err, "No device answered at 192.168.0.99.\n");
        EXPECT_EQ(Sent(3, 4), 0);
        EXPECT_EQ(system.passwords.prompts, std::vector<std::string>{});
    }
}

// An empty line is a choice and is kept as an empty password; an input that has ended is not, and
// leaves the keyring without an entry. The limit is 16 bytes: sixteen are kept, seventeen are
// refused.
TEST_F(CliUsage, AdminPasswordSetKeepsOnlyAPasswordGiven)
{
    const std::string prompt = "Default administrator password: ";
    const struct {
        const char* what;
        std::vector<std::string> typed;
        int status;
        std::string out;
        std::string err;
        bool kept;
    } cases[] = {
        {"a password", {"s3cret"}, 0, "The default administrator password is kept in the keyring.\n", "", true},
        {"the longest",
         {std::string(16, 'p')},
         0,
         "The default administrator password is kept in the keyring.\n",
         "",
         true},
        {"an empty line: the device's default",
         {""},
         0,
         "The default administrator password is kept in the keyring.\n",
         "",
         true},
        {"the input ended or was closed", {}, 1, "", "No password was given.\n", false},
        {"too long", {std::string(17, 'p')}, 1, "", "An administrator password has at most 16 bytes.\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        system.secrets.secrets.clear();
        system.passwords.lines.assign(c.typed.begin(), c.typed.end());
        system.passwords.prompts.clear();
        const CliRun run = RunCommandLine({"admin-password", "set"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(system.passwords.prompts, std::vector<std::string>{prompt});
        // Counts the entry before it is read, since the square brackets below would create a
        // missing one. The assertion also keeps an empty password apart from none, which would
        // compare as equal.
        ASSERT_EQ(system.secrets.secrets.count(kAdminPasswordSecret), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(system.secrets.secrets[kAdminPasswordSecret], c.typed[0]);
        }
    }
    // With the keyring out of reach the password is read but cannot be kept. Only the start of the
    // message is compared, because the reason follows it.
    system.secrets.reachable = false;
    system.passwords.lines = {"s3cret"};
    const CliRun unkept = RunCommandLine({"admin-password", "set"});
    EXPECT_EQ(unkept.status, 1);
    EXPECT_EQ(unkept.out, "");
    EXPECT_EQ(unkept.err.rfind("The default administrator password cannot be kept: ", 0), 0u) << unkept.err;
}

// A restore that fails says how many letters, and the service's own reason
// when it is the service that does not answer, as the other drive commands do.
TEST_F(CliUsage, DrivesRestoreNamesTheCauseOfAFailure)
{
    const struct {
        const char* what;
        int failing;
        bool answers;
        int status;
        std::string err;
    } cases[] = {
        {"all restored", 0, true, 0, ""},
        {"one failed", 1, true, 1, "1 remembered drive letter could not be connected.\n"},
        {"the service does not answer", 2, false, 1,
         "2 remembered drive letters could not be connected.\nThe service does not answer.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's fakes outlast a row, so the calls are cleared to let the count below speak
        // of one run.
        system.rememberedDrives.calls.clear();
        system.rememberedDrives.failing = c.failing;
        // The number of failed letters comes from the fake that restores, while the reason comes
        // from the drive service: this one letter gives its reason to a message that speaks of
        // two. When the service answers, the message ends after the count.
        system.drives.letters['Y'] = {kDriveRemote, "\\\\nas\\media", true, c.answers};
        const CliRun run = RunCommandLine({"drives", "restore"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        ASSERT_EQ(system.rememberedDrives.calls.size(), 1u);
        // One call that asks for five attempts with a pause of three seconds; the fake records
        // these values instead of waiting.
        EXPECT_EQ(system.rememberedDrives.calls[0].attempts, 5);
        EXPECT_EQ(system.rememberedDrives.calls[0].pauseMilliseconds, 3000);
    }
}

TEST_F(CliUsage, DrivesConnectAsksForAUsersPasswordOnly)
{
    // The warning for an elevated run does not stop the command: the drive is mapped, the status
    // is 0, and the warning goes to standard error apart from the success text.
    system.facts.elevated = true;
    system.passwords.lines = {"share-pass"};
    const CliRun withUser = RunCommandLine({"drives", "connect", "Z", "\\\\nas\\public", "--user", "DOM\\me"});
    EXPECT_EQ(withUser.status, 0) << withUser.err;
    EXPECT_EQ(withUser.out, "Successfully mapped drive.\n");
    EXPECT_EQ(withUser.err, "lumora-cli: run as administrator, the drive will be hidden from Explorer\n");
    EXPECT_EQ(system.passwords.prompts, std::vector<std::string>{"Password for DOM\\me: "});

    system.facts.elevated = false;
    // One byte over the limit. The command has to stop rather than send a shortened password,
    // which the server would refuse for no visible reason.
    system.passwords.lines = {std::string(kSharePasswordLimit + 1, 'p')};
    const CliRun tooLong = RunCommandLine({"drives", "connect", "Y", "\\\\nas\\media", "--user", "me"});
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_EQ(tooLong.err, "The password is too long: a share's password has at most 255 bytes.\n");

    // Cleared so that the empty list after the next run speaks for that run. Without --user there
    // is no name to ask a password for.
    system.passwords.prompts.clear();
    const CliRun guest = RunCommandLine({"drives", "connect", "X", "\\\\nas\\public", "--session"});
    EXPECT_EQ(guest.status, 0) << guest.err;
    EXPECT_EQ(system.passwords.prompts.size(), 0u);

    // Three commands but two attempts: the one with the password too long did not reach the drive
    // service. A mapping is remembered unless --session is given, which leaves the flags at 0.
    ASSERT_EQ(system.drives.attempts.size(), 2u);
    EXPECT_EQ(system.drives.attempts[0].letter, 'Z');
    EXPECT_EQ(system.drives.attempts[0].userName, "DOM\\me");
    EXPECT_EQ(system.drives.attempts[0].password, "share-pass");
    EXPECT_EQ(system.drives.attempts[0].flags, kConnectRemember);
    EXPECT_EQ(system.drives.attempts[1].letter, 'X');
    EXPECT_EQ(system.drives.attempts[1].flags, 0);
}

// The version is a macro placed between two string literals, so it has to be defined as a quoted
// string for this to compile.
TEST_F(CliUsage, VersionIsTheProjectsVersion)
{
    for (const char* option : {"--version", "-V"}) {
        const CliRun run = RunCommandLine({option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.out, "lumora-cli " LUMORA_PROJECT_VERSION "\n") << option;
    }
}

// What cannot reach standard output (here a full disk) fails the command,
// which says so, as GNU tools do. (No command here asks for the runtime
// folder, which GLib keeps for the process once asked: UserFoldersTest.)
TEST_F(CliUsage, AnOutputThatCannotBeWrittenIsAFailure)
{
    // A Linux device that takes no data: each write to it fails as on a full disk.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--version"}, {"--help"}, {"volumes", "--help"}, {"drives", "--help"}}) {
        // The words are copied and the argv built here because Captured would put its own file in
        // place of standard output, and the full device would not be reached.
        std::vector<std::string> line = words;
        line.insert(line.begin(), "lumora-cli");
        std::vector<char*> argv;
        for (std::string& word : line) argv.push_back(word.data());
        argv.push_back(nullptr);
        // Text the test program has printed but not yet written must go to the real output; left
        // in the buffer, it would be sent to the full device with the command's own.
        std::fflush(stdout);
        // The descriptor is swapped underneath while the C stream stays the same, as when a shell
        // redirects the program. The copy is what the real output is restored from.
        const int saved = dup(STDOUT_FILENO);
        dup2(full, STDOUT_FILENO);
        testing::internal::CaptureStderr();
        ProtocolSession session;
        session.protocolServices = ServicesWithoutNetwork();
        const int status = RunCli(session, system.Services(), static_cast<int>(line.size()), argv.data());
        const std::string err = testing::internal::GetCapturedStderr();
        // The text that could not be written may still be in the buffer. It is thrown away and the
        // error mark cleared before the real output comes back; otherwise the old text would
        // appear there, and the next round would start with a stream already marked as failed.
        __fpurge(stdout);
        clearerr(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        // Checked only after the real output is back, so that a failure report can be seen.
        EXPECT_EQ(status, 1) << words[0];
        EXPECT_EQ(err, "lumora-cli: write error: No space left on device\n") << words[0];
    }
    close(full);
}

} // namespace
