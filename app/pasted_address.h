#pragma once

#include <cstdint>
#include <string>

// A text pasted into an address field fills the whole field when it is a
// whole dotted address: four parts of one to three decimal digits, each 0
// to 255, with white space (a copied line's end among it) allowed around
// it only. A part's leading zeros are read in decimal, as the same keys
// typed into the field read ("010" is 10). Any other text is no address,
// and the part it was pasted into takes it as it takes any paste.
//
// Gives the address with the first part most significant, as the fields
// hold it.
bool ReadPastedAddress(const std::string& text, uint32_t& address);
