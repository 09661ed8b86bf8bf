#include "protocol/selection_context.h"

SelectionContext selectionContext = {};
