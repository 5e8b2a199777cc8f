#include "workbench/application.h"

int main(int argc, char* argv[])
{
    return velmora::workbench::runWorkbench(argc, argv);
}
