#pragma once

class Ipv4AddressField;
class QAccessibleInterface;

// An address field as a screen reader should hear it: a group of its four
// parts whose value is the whole address, "10.77.1.20", as the parts show
// it, and whose name ends with it ("IP address 10.77.1.20"), for a reader
// that speaks only a group's name as the focus enters it; the field tells
// of each change.
QAccessibleInterface* MakeAddressFieldInterface(Ipv4AddressField* field);
