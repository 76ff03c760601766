/*
 * Passes the arguments after the program name and the standard streams to KdmMain.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/kdm/kdm_main.h"

int main(int argc, char** argv) {
  std::vector<std::string> Arguments(argv + 1, argv + argc);
  return launcher::tools::KdmMain(Arguments, std::cout, std::cerr);
}
