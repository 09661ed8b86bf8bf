#pragma once

#include <cstdint>
#include <string>

#include "app/main_view.h"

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
std::string SearchingText();                          // "Searching through 10.0.0.5 and 10.0.1.5…"
std::string AnswerText();                             // "Waiting for the device's answer…"
std::string ChangingAddressText(const char* ipText); // "Changing the address of NAS-OFFICE…"
