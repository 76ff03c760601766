#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

#include "tools/kdm/kdm_main.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // Transcripts, JSON and packed bytes are written as they are, the same bytes as on Linux:
  // no line end becomes CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  std::vector<std::string> Arguments(argv + 1, argv + argc);
  return launcher::tools::KdmMain(Arguments, std::cout, std::cerr);
}
