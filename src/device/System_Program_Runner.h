#pragma once
// The updater runner of the system the program is built for.

#ifdef _WIN32
#include "device/Windows_Program_Runner.h"
using System_Program_Runner = Windows_Program_Runner;
#else
#include "device/Posix_Program_Runner.h"
using System_Program_Runner = Posix_Program_Runner;
#endif
