#include "tools/cli/device_output.h"

#include <algorithm>
#include <vector>

#include "protocol/device_list.h"
#include "protocol/endpoints.h"

namespace {

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

std::string HwAddressText(const uint8_t* hw)
{
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", hw[0], hw[1], hw[2], hw[3],
                  hw[4], hw[5]);
    return text;
}

const char* LocalAddressOf(const DeviceRecord& record)
{
    const int i = record.endpointIndex;
    return i >= 0 && i < endpointTable.endpointCount ? endpointTable.localAddress[i] : "";
}

const char* DhcpText(const DeviceRecord& record)
{
    return record.dhcpFlag[0] == '1' ? "yes" : "no";
}

// Display width of a UTF-8 text, counting each character once.
size_t DisplayWidth(const std::string& text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void PrintPadded(FILE* out, const std::string& text, size_t width)
{
    std::fputs(text.c_str(), out);
    for (size_t w = DisplayWidth(text); w < width; ++w) std::fputc(' ', out);
}

} // namespace

std::string PrintableText(const char* text)
{
    std::string shown;
    for (const char* c = text; *c != '\0'; ++c) {
        shown.push_back(IsControl(static_cast<unsigned char>(*c)) ? '?' : *c);
    }
    return shown;
}

std::string JsonString(const char* text)
{
    std::string json = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\') {
            json.push_back('\\');
            json.push_back(*c);
        } else if (IsControl(byte)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json.push_back(*c);
        }
    }
    return json + "\"";
}

void PrintDeviceTable(FILE* out)
{
    const std::vector<std::string> headers = {"Name", "IP", "Netmask", "Gateway", "DHCP", "Via"};
    std::vector<std::vector<std::string>> rows;
    for (const DeviceRecord* r = deviceList.head; r != nullptr; r = r->next) {
        rows.push_back({PrintableText(r->name), r->ipText, PrintableText(r->netmaskText),
                        PrintableText(r->gatewayText), DhcpText(*r), LocalAddressOf(*r)});
    }
    std::vector<size_t> widths;
    for (const auto& h : headers) widths.push_back(h.size());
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

void PrintDeviceJson(FILE* out)
{
    std::fputs("[", out);
    for (const DeviceRecord* r = deviceList.head; r != nullptr; r = r->next) {
        std::fprintf(out,
                     "%s\n  {\"name\": %s, \"ip\": %s, \"netmask\": %s, \"gateway\": %s, "
                     "\"dhcp\": %s, \"hwAddress\": \"%s\", \"localAddress\": \"%s\", "
                     "\"endpointIndex\": %d}",
                     r == deviceList.head ? "" : ",", JsonString(r->name).c_str(),
                     JsonString(r->ipText).c_str(), JsonString(r->netmaskText).c_str(),
                     JsonString(r->gatewayText).c_str(), r->dhcpFlag[0] == '1' ? "true" : "false",
                     HwAddressText(r->hwAddress).c_str(), LocalAddressOf(*r),
                     static_cast<int>(r->endpointIndex));
    }
    std::fputs(deviceList.head == nullptr ? "]\n" : "\n]\n", out);
}
