#include "ui/dialog_runner.h"

void install_gui_hooks(void) {}
