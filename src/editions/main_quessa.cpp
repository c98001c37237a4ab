#include "editions/consoleapp.h"
#include "editions/edition.h"

int main(int argc, char **argv)
{
    return stand::runConsole(stand::quessa(), argc, argv);
}
