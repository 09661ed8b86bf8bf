#pragma once

#include <cstdint>
#include <string>

#include "app/main_view.h"
#include "platform/system_facts.h"
#include "protocol/address_conflicts.h"
#include "protocol/device_list.h"
#include "protocol/endpoints.h"

// The busy indication and the progress line for the life of this object:
// for an exchange with the devices, which may take seconds.
class ExchangeProgress {
public:
    ExchangeProgress(MainView& view, const std::string& text, int64_t expectedMilliseconds);
    ~ExchangeProgress();
    ExchangeProgress(const ExchangeProgress&) = delete;
    ExchangeProgress& operator=(const ExchangeProgress&) = delete;

private:
    MainView& view_;
};

// What the progress line says.
std::string SearchingText(const EndpointTable& endpointTable); // "Searching through 10.0.0.5 and 10.0.1.5…"
std::string AnswerText();                                      // "Waiting for the device's answer…"
// "Changing the address of NAS-OFFICE…"
std::string ChangingAddressText(const DeviceList& deviceList, const char* ipText);
// After a discovery that heard nothing while it could listen:
// "No answer: a firewall may block UDP port 13579."; on Windows, whose
// firewall lets each program through by itself, how to let this one:
// "No answer: allow this app in the firewall, UDP 13579."
std::string NoAnswerNoticeText(SystemFacts& facts);
// Said once a discovery that heard devices has filled the table:
// "Devices found: 3." (a form that needs no plural).
std::string DevicesFoundText(int count);
// After a discovery in which two devices answered at one address, the first
// such address: "Two devices answer at 10.77.1.21."; with more, how many
// more: "Two devices at 10.77.1.21 (+2 more)." Empty when there was none.
std::string AddressConflictNoticeText(const AddressConflicts& conflicts);
// At start, when the program runs elevated:
// "Run as administrator: drives hidden from Explorer."
std::string ElevatedNoticeText();
