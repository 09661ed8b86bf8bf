#pragma once

#include <cstddef>

// Reads a password: from standard input when it is not a terminal (one line),
// else at a prompt on the terminal with echo off. Never from the command line.
// At most size - 1 characters are kept. Returns false when nothing could be read.
bool ReadPassword(const char* prompt, char* password, size_t size);
