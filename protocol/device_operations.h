#pragma once

#include <cstdint>

struct ProtocolSession;

// Questions and orders to the selected device: the device whose ipText equals
// the session's selectionContext.deviceAddress. Inputs and answers pass
// through the selection context. Each returns 1 on success and 0 on failure.

// Fills the volume list from the device's answer; empties it first in any case.
int32_t QueryVolumes(ProtocolSession& session);
// Store the answer in selectionContext.domain or .ssl, cut to fit.
int32_t QueryDomain(ProtocolSession& session);
int32_t QuerySsl(ProtocolSession& session);
// Whether the device listed at `ipText` answers a question now (its ssl):
// 1 or 0. Whatever device is selected, the selection context is left as it was.
int32_t DeviceAnswers(ProtocolSession& session, const char* ipText);
// Logs in with userName and password: the device's accept flag, nonzero when
// it accepted them; 0 when it refused or did not answer.
int32_t VerifyAdminPassword(ProtocolSession& session);
// The same login, for a caller that must tell a refusal from silence: 1 when
// the device answered, with its accept flag in `acceptFlag`; 0 when it did
// not answer (the flag is then 0).
int32_t AskAdminLogin(ProtocolSession& session, int8_t* acceptFlag);
// Gives the device newAddress, netmask and gateway; on success its record and
// deviceAddress move to newAddress.
int32_t SetStaticAddress(ProtocolSession& session);
// Makes the device a DHCP client; on success its record and deviceAddress
// move to the address its reply carries.
int32_t EnableDhcpClient(ProtocolSession& session);

// How long each kind of exchange waits when the device does not answer,
// nominally: a question, the login, an order. For showing progress.
int64_t QuestionMilliseconds();
int64_t LoginMilliseconds();
int64_t OrderMilliseconds();
