// The start-page opener: hands the disc's start page in the current folder to the desktop and
// ends with 0 whatever happens. Arguments are ignored.
#include "indexopener/open_start_page.h"

int main() {
  launcher::indexopener::OpenWithDefaultHandler(".\\index.HTML");
  return 0;
}
