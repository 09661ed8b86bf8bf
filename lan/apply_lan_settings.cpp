#include "lan/apply_lan_settings.h"

#include <string>

#include "app/exchange_progress.h"
#include "app/login_dialog.h"
#include "app/window_context.h"
#include "lan/address_checks.h"
#include "lan/address_holder.h"
#include "lan/admin_login.h"
#include "platform/secret_memory.h"
#include "platform/translations.h"
#include "protocol/bounded_text.h"
#include "protocol/device_operations.h"
#include "protocol/selection_context.h"

namespace {

constexpr const char* kEnable = "Enable";

void ShowError(WindowContext& window, const char* text)
{
    window.Dialogs().ShowMessage(text, CatalogText("Error"), MessageIcon::Stop);
}

TypedAddress ReadField(const MainView& view, int field)
{
    TypedAddress address{};
    view.AddressParts(field, address.parts);
    address.blank = view.IsAddressBlank(field);
    return address;
}

void EnableAddressFields(MainView& view, bool enabled)
{
    view.SetEnabled(kAddressField, enabled);
    view.SetEnabled(kGatewayField, enabled);
    view.SetEnabled(kNetmaskField, enabled);
}

// The administrator login of Apply; says so when the device refuses it,
// and nothing when the user cancelled the login.
bool LoggedIn(WindowContext& window)
{
    AdminCredentials defaults{};
    const char* refusal = nullptr;
    if (DefaultAdminCredentials(window.Services().settings, window.Services().secrets, defaults, &refusal) == 0) {
        ShowError(window, refusal);
        return false;
    }
    LoginOutcome outcome = LoginOutcome::Unanswered;
    {
        ExchangeProgress progress(window.View(), AnswerText(), 2 * LoginMilliseconds());
        outcome = LogInAsAdministrator(window.Session(), defaults, [&window, &defaults] {
            // No progress while the user is asked; then the second try.
            window.View().EndProgress();
            window.View().SetBusy(false);
            LumoraSession& session = window.Session();
            if (ShowLoginDialog(session, window.Dialogs(), window.Services().facts, defaults.userName,
                                DeviceLoginPurpose(session.deviceList, session.selectionContext.deviceAddress)) == 0) {
                return false;
            }
            window.View().SetBusy(true);
            window.View().ShowProgress(AnswerText(), LoginMilliseconds());
            return true;
        });
    }
    WipeSecret(defaults.password);
    // The window has one message for a refusal and for silence alike.
    const bool accepted = outcome == LoginOutcome::Accepted;
    if (!accepted && outcome != LoginOutcome::Cancelled) ShowError(window, kWrongAdminPasswordText);
    return accepted;
}

void ApplyDhcp(WindowContext& window)
{
    if (!LoggedIn(window)) return;
    LumoraSession& session = window.Session();
    const std::string called = DeviceCalled(session.deviceList, session.selectionContext.deviceAddress);
    int enabled = 0;
    {
        ExchangeProgress progress(window.View(),
                                  ChangingAddressText(session.deviceList, session.selectionContext.deviceAddress),
                                  OrderMilliseconds());
        enabled = EnableDhcpClient(session);
    }
    if (enabled == 0) {
        ShowError(window, CatalogText("Set to dhcp client fail."));
        return;
    }
    window.Dialogs().ShowMessage(CatalogText("DHCP client enabled."), CatalogText("Confirm"), MessageIcon::Information);
    EnableAddressFields(window.View(), true);
    window.Requests().RefreshDevices(false);
    // Left after the rediscovery, so that the line says what Apply did.
    // Translators: {1} is the device's name, or its IP address when it has
    // none.
    window.View().ShowNotice(TranslateFilled("{1} takes its address by DHCP.", {called}));
}

// The main window's control of each address field.
int ControlOf(AddressKind field)
{
    switch (field) {
    case AddressKind::IpAddress: return kAddressField;
    case AddressKind::SubnetMask: return kNetmaskField;
    case AddressKind::Gateway: return kGatewayField;
    }
    return kAddressField;
}

// Runs the address checks; the texts that passed go into the selection
// context even when a later check fails.
bool ChecksPass(WindowContext& window)
{
    MainView& view = window.View();
    SelectionContext& selectionContext = window.Session().selectionContext;
    StaticConfiguration configuration{};
    CheckFailure failure{};
    const int passed = CheckStaticConfiguration(ReadField(view, kAddressField), ReadField(view, kNetmaskField),
                                                ReadField(view, kGatewayField), configuration, failure);
    if (configuration.ipPassed) CopyTextField(selectionContext.newAddress, configuration.ipText);
    if (configuration.netmaskPassed) CopyTextField(selectionContext.netmask, configuration.netmaskText);
    if (passed) {
        CopyTextField(selectionContext.gateway, configuration.gatewayText);
        return true;
    }
    window.Dialogs().ShowMessage(failure.message, failure.caption, failure.icon);
    if (failure.field) view.FocusAddressPart(ControlOf(*failure.field), failure.part);
    return false;
}

// Another listed device at the new address: asks whether to go on, No by
// default; No puts the focus back where the address is typed.
bool AddressFreeOrAccepted(WindowContext& window)
{
    const LumoraSession& session = window.Session();
    const SelectionContext& selectionContext = session.selectionContext;
    const DeviceRecord* holder =
        OtherHolderOf(session.deviceList, selectionContext.newAddress, selectionContext.deviceAddress);
    if (holder == nullptr) return true;
    const std::string question =
        AddressHeldQuestion(*holder, DeviceCalled(session.deviceList, selectionContext.deviceAddress));
    if (window.Dialogs().AskYesNo(question.c_str(), CatalogText("Confirm")) != 0) return true;
    window.View().FocusAddressPart(kAddressField, 0);
    return false;
}

void ApplyStatic(WindowContext& window)
{
    if (!ChecksPass(window) || !AddressFreeOrAccepted(window) || !LoggedIn(window)) return;
    LumoraSession& session = window.Session();
    const std::string called = DeviceCalled(session.deviceList, session.selectionContext.deviceAddress);
    int changed = 0;
    {
        ExchangeProgress progress(window.View(),
                                  ChangingAddressText(session.deviceList, session.selectionContext.deviceAddress),
                                  OrderMilliseconds());
        changed = SetStaticAddress(session);
    }
    if (changed == 0) {
        ShowError(window, CatalogText("Not a valid IP address!"));
        return;
    }
    window.Requests().RefreshDevices(true);
    // Without it, the emptied fields of a success look like a failure.
    window.View().ShowNotice(
        // Translators: {1} is the device's name, or its former IP address when
        // it has none; {2} its new IP address.
        TranslateFilled("{1} now answers at {2}.", {called, session.selectionContext.deviceAddress}));
}

} // namespace

void ApplyLanSettings(WindowContext& window)
{
    window.Session().adminLogin = 1;
    if (window.deviceSelected == 0) {
        ShowError(window, CatalogText("Please select a device in the above section."));
        return;
    }
    const int chosen = window.View().ChosenItem(kDhcpChoice);
    if (chosen == kNoItem) return;
    if (window.View().ItemText(kDhcpChoice, chosen) == kEnable) {
        ApplyDhcp(window);
    } else {
        ApplyStatic(window);
    }
}

void OnDhcpChoiceChanged(WindowContext& window)
{
    const int chosen = window.View().ChosenItem(kDhcpChoice);
    if (chosen == kNoItem) return;
    EnableAddressFields(window.View(), window.View().ItemText(kDhcpChoice, chosen) != kEnable);
}
