// The one limit on a path for the whole editor: every path the system
// accepts (4095 bytes on Linux) and its ending zero.
#pragma once

enum { PATH_SIZE = 4096 };
