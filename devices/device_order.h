#pragma once

#include <vector>

#include "app/main_view.h"
#include "protocol/device_list.h"

// The order of the device table's rows, chosen by a click on a column title.

// The order a click on the title of `column` leaves: the same column the
// other way, another column rising. A column the table lacks changes nothing.
SortOrder SortOrderAfterTitleClick(SortOrder current, int column);

// The records of `list` as the table shows them in `order`: Name as text
// regardless of letter case, IP, Netmask and Gateway by the value of their
// address (10.77.1.9 before 10.77.1.10), a text that is no address after
// every address. Ties, and every record without a column, keep the
// discovery's order.
std::vector<const DeviceRecord*> DevicesInOrder(const DeviceList& list, SortOrder order);
