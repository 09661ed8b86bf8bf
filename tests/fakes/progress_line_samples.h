#pragma once

#include <string>
#include <vector>

#include "app/exchange_progress.h"
#include "platform/translations.h"
#include "protocol/bounded_text.h"
#include "tests/fakes/address_conflict_samples.h"
#include "tests/fakes/fake_desktop.h"

// Every text either window writes into its progress line, in the user's
// language: two local addresses, both systems' firewall notices, and the
// longest address where a device's name may stand (a name can be longer
// than any line). The notices said after a change or a failed launch are
// filled where they are said, so their patterns are repeated here.
inline std::vector<std::string> EveryProgressLineText()
{
    EndpointTable two{};
    two.endpointCount = 2;
    CopyTextField(two.localAddress[0], "192.168.0.10");
    CopyTextField(two.localAddress[1], "10.0.0.5");
    DeviceList none{};
    FakeSystemFacts posix;
    FakeSystemFacts windows;
    windows.hasWindowsVersion = true;
    const std::string widest = "192.168.100.200";
    return {SearchingText(two),
            AnswerText(),
            NoAnswerNoticeText(posix),
            NoAnswerNoticeText(windows),
            ElevatedNoticeText(),
            ChangingAddressText(none, widest.c_str()),
            AddressConflictNoticeText(WidestConflicts()),
            DevicesFoundText(100),
            TranslateFilled("{1} takes its address by DHCP.", {widest}),
            TranslateFilled("{1} now answers at {2}.", {widest, widest}),
            TranslateFilled("No browser could open {1}.", {"https://" + widest})};
}
