#pragma once

#include <cstdio>

#include "platform/translations.h"
#include "protocol/protocol_session.h"

// How the companion prints what devices told it: a table for people, or a
// JSON document for scripts (its shape is in the README). Device texts come
// from the network; see utf8_text.h and json_text.h for how they are shown.

// The table's headings and words in `catalog`'s language; the document's
// keys and values are the same in every language.
void PrintDeviceTable(FILE* out, const ProtocolSession& session, const Catalog* catalog);
void PrintDeviceJson(FILE* out, const ProtocolSession& session);
// One line per address two devices answered at, naming both: the table and
// the document list only the first.
void WarnAddressConflicts(FILE* err, const ProtocolSession& session);

// The selected device's volumes, one a line, or as JSON.
void PrintVolumes(FILE* out, const ProtocolSession& session, bool json);
// One answer of the selected device ("domain", "ssl"), as a line or as JSON.
void PrintAnswer(FILE* out, const ProtocolSession& session, const char* name, const char* answer, bool json);
