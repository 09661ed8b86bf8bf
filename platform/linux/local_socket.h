#pragma once

#include <string>

// Unix-domain stream sockets for the window's one-per-user guard, with
// bounded waits. Every function returns -1 or false on failure; descriptors
// are close-on-exec and are the caller's to close.

// Listens at `path`, replacing a socket a killed copy left there; the socket
// file is the user's alone (mode 0600). On failure `error` says why.
int ListenOnLocalSocket(const std::string& path, std::string& error);

// Connects to `path`; -1 when nothing listens there.
int ConnectToLocalSocket(const std::string& path);

// Takes a waiting connection, non-blocking; -1 when there is none.
int AcceptLocalConnection(int listener);

// Sends all of `text`; a peer that has gone is no signal, only false.
bool SendText(int socket, const std::string& text);

// Reads until a newline or the end, for `milliseconds` at most in all;
// false when no whole line came in time. `line` keeps the newline.
bool ReadLineWithin(int socket, int milliseconds, std::string& line);

// What is there to read now, without waiting, appended to `text`; false
// once the peer has closed or the socket failed.
bool ReadAvailable(int socket, std::string& text);
