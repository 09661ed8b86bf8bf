#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

// The tests' thread is an apartment, as the program's window thread is.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    const int status = RUN_ALL_TESTS();
    if (com) CoUninitialize();
    return status;
}
