#include "tools/cli/device_output.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/translations.h"
#include "protocol/address_text.h"
#include "tools/cli/json_text.h"
#include "tools/cli/utf8_text.h"

namespace {

std::string HwAddressText(const uint8_t* hw)
{
    char text[kHwAddressTextSize];
    FormatHardwareAddress(hw, text);
    return text;
}

const char* LocalAddressOf(const EndpointTable& endpointTable, const DeviceRecord& record)
{
    const int i = record.endpointIndex;
    // Both ends of the range are checked before the index is used; a record without a valid
    // endpoint gets an empty text, which callers can print without a test for null.
    return i >= 0 && i < endpointTable.endpointCount ? endpointTable.localAddress[i] : "";
}

const char* DhcpText(const Catalog* catalog, const DeviceRecord& record)
{
    return TranslateIn(catalog, record.dhcpFlag[0] == '1' ? CatalogText("yes") : CatalogText("no"));
}

// The spaces are written by hand because printf's field width counts bytes. A text that already
// fills the width is written whole, with no space after it.
void PrintPadded(FILE* out, const std::string& text, size_t width)
{
    std::fputs(text.c_str(), out);
    for (size_t w = DisplayWidth(text); w < width; ++w) std::fputc(' ', out);
}

// The DHCP flag goes out as a bare true or false and the endpoint index as a number, even one
// outside the table; the local address is then "".
std::string DeviceJson(const EndpointTable& endpointTable, const DeviceRecord& r)
{
    return "{\"name\": " + JsonString(r.name) + ", \"ip\": " + JsonString(r.ipText) +
           ", \"netmask\": " + JsonString(r.netmaskText) + ", \"gateway\": " + JsonString(r.gatewayText) +
           ", \"dhcp\": " + (r.dhcpFlag[0] == '1' ? "true" : "false") +
           ", \"hwAddress\": " + JsonString(HwAddressText(r.hwAddress).c_str()) +
           ", \"localAddress\": " + JsonString(LocalAddressOf(endpointTable, r)) +
           ", \"endpointIndex\": " + std::to_string(r.endpointIndex) + "}";
}

// {"ip": ..., "hwAddresses": [the listed device's, the other's]}
std::string ConflictJson(const AddressConflict& c)
{
    return "{\"ip\": " + JsonString(c.ipText) + ", \"hwAddresses\": [" +
           JsonString(HwAddressText(c.listedHwAddress).c_str()) + ", " +
           JsonString(HwAddressText(c.otherHwAddress).c_str()) + "]}";
}

} // namespace

void PrintDeviceTable(FILE* out, const ProtocolSession& session, const Catalog* catalog)
{
    std::vector<std::string> headers;
    for (const char* heading : {CatalogText("Name"), CatalogText("IP"), CatalogText("Netmask"), CatalogText("Gateway"),
                                CatalogText("DHCP"), CatalogText("Via")}) {
        headers.emplace_back(TranslateIn(catalog, heading));
    }
    std::vector<std::vector<std::string>> rows;
    for (const DeviceRecord* r = session.deviceList.head; r != nullptr; r = r->next) {
        rows.push_back({PrintableText(r->name), r->ipText, PrintableText(r->netmaskText), PrintableText(r->gatewayText),
                        DhcpText(catalog, *r), LocalAddressOf(session.endpointTable, *r)});
    }
    std::vector<size_t> widths;
    widths.reserve(headers.size());
    for (const auto& h : headers) widths.push_back(DisplayWidth(h));
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(row[i]));
    }
    auto printRow = [&](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i + 1 < cells.size()) {
                PrintPadded(out, cells[i], widths[i] + 2);
            } else {
                std::fputs(cells[i].c_str(), out);
            }
        }
        std::fputc('\n', out);
    };
    printRow(headers);
    for (const auto& row : rows) printRow(row);
}

void PrintDeviceJson(FILE* out, const ProtocolSession& session)
{
    std::vector<std::string> devices;
    for (const DeviceRecord* r = session.deviceList.head; r != nullptr; r = r->next) {
        devices.push_back(DeviceJson(session.endpointTable, *r));
    }
    std::vector<std::string> conflicts;
    const AddressConflicts& found = session.addressConflicts;
    for (int i = 0; i < found.count && i < kMaxAddressConflicts; ++i)
        conflicts.push_back(ConflictJson(found.conflicts[i]));
    JsonDocument document;
    document.Add("devices", JsonArray(devices));
    document.Add("conflicts", JsonArray(conflicts));
    std::fputs(document.Text().c_str(), out);
}

void WarnAddressConflicts(FILE* err, const ProtocolSession& session)
{
    const AddressConflicts& found = session.addressConflicts;
    for (int i = 0; i < found.count && i < kMaxAddressConflicts; ++i) {
        const AddressConflict& c = found.conflicts[i];
        std::fprintf(err, "lumora-cli: %s\n",
                     TranslateFilled("two devices answer at {1}: {2} is listed, {3} is not",
                                     {c.ipText, HwAddressText(c.listedHwAddress), HwAddressText(c.otherHwAddress)})
                         .c_str());
    }
}

void PrintVolumes(FILE* out, const ProtocolSession& session, bool json)
{
    std::vector<std::string> names;
    for (const VolumeEntry* e = session.volumeList.head; e != nullptr; e = e->next) {
        // Each name is prepared for its one output here, as JsonArray takes values that are JSON
        // already.
        names.push_back(json ? JsonString(e->name) : PrintableText(e->name));
    }
    if (!json) {
        for (const std::string& name : names) std::fprintf(out, "%s\n", name.c_str());
        return;
    }
    JsonDocument document;
    document.Add("ip", JsonString(session.selectionContext.deviceAddress));
    document.Add("volumes", JsonArray(names));
    std::fputs(document.Text().c_str(), out);
}

// The name is used only as the JSON member; the text form prints the answer alone.
void PrintAnswer(FILE* out, const ProtocolSession& session, const char* name, const char* answer, bool json)
{
    if (!json) {
        std::fprintf(out, "%s\n", PrintableText(answer).c_str());
        return;
    }
    JsonDocument document;
    document.Add("ip", JsonString(session.selectionContext.deviceAddress));
    document.Add(name, JsonString(answer));
    std::fputs(document.Text().c_str(), out);
}
