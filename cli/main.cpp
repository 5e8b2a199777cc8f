#include <iostream>

#include "app.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    return velmora::cli::runApp(argc, argv, std::cin, std::cout, std::cerr);
}
