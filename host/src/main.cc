// zorvane: the desktop program.
#include "app/run.h"

int main() { return zorvane::run(); }
