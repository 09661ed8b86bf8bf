#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/device_list.h"
#include "protocol/endpoints.h"
#include "protocol/selection_context.h"

struct ProtocolSession;

// One request to the selected device and the wait for its reply.

// Which address a reply must carry to be the awaited one.
enum class ReplyAddressMatch { DeviceAddress, NewAddress, Any };

struct ExchangeRules {
    uint8_t replyKind;
    // Questions throw away what is queued, so a late answer to an earlier
    // question cannot pass for this one.
    bool emptiesSocketFirst;
    ReplyAddressMatch addressMatch;
    // Polls that may count before the exchange fails; it fails on the next.
    int pollLimit;
    // The bytes a reply must hold for the fields the operation reads.
    size_t minimumReplyLength;
};

// Builds the request for `device` into the zeroed `request` buffer, with
// the requester's client id and what the selection context gives, and
// returns its length.
using RequestBuilder = size_t (*)(uint8_t* request, const ClientId& clientId, const DeviceRecord& device,
                                  const SelectionContext& selection);

// Finds the device named by deviceAddress, sends the request once on its
// endpoint and waits for the awaited reply. Returns 1 with the reply in
// `reply`, or 0 when the device is not listed or no reply came in time.
int RunExchange(ProtocolSession& session, const ExchangeRules& rules, RequestBuilder build, ReceiveBuffer& reply);

// How long an exchange of these rules waits when nothing answers, nominally.
int64_t NominalLength(const ExchangeRules& rules);
