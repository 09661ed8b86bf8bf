#pragma once

// The administrator credentials tried before the user is asked: a setting of
// the program, by default the user "admin" with an empty password.
struct AdminCredentials {
    char userName[17];
    char password[17];
};

AdminCredentials DefaultAdminCredentials();
