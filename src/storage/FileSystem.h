#pragma once

// The file seam lives in files/, below the storage and the encrypting layer; this name stays so
// that the storage's users need not change.
#include "files/FileSystem.h"
