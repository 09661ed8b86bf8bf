// Exits with what the system facts say of this process's elevation, 0 or 1:
// a test starts it with each half of a split token.

#include "platform/system_facts.h"

int main()
{
    return SystemFactsOfThisSystem().IsElevated();
}
