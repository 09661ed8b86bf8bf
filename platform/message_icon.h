#pragma once

// The icon of a message box. Below the window's kernel, so that the checks
// the companion shares with the window can name the box a failure is shown
// in without linking the window.
//
// Captions and icons: "Error" with the stop icon, "Warning" with the
// exclamation icon, "Confirm" with the information icon.
enum class MessageIcon { Stop, Exclamation, Information };
