/*
 * Hands the command line to LumoraApp and returns its exit status.
 */
#include "app/lumora_app.h"

int main(int argc, char** argv)
{
    return LumoraApp().Run(argc, argv);
}
