#pragma once
// A control that reaches up into the shell: the check must reject it.
#include "shell/MainWindow.h"
