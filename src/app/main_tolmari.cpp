#include "app/consoleapp.h"
#include "core/text/edition.h"

int main(int argc, char **argv)
{
    return stand::runConsole(stand::tolmari(), argc, argv);
}
