#include <gtest/gtest.h>

#include "tests/fakes/no_network.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ForbidRealNetwork();
    return RUN_ALL_TESTS();
}
