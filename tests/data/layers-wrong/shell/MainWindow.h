#pragma once
#include "controls/Upward.h"
