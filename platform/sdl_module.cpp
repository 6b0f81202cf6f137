// The entry point of the window module: the program that loads it takes
// ownership of what it returns.

#include "platform/window_system.h"

extern "C" __attribute__((visibility("default"))) vetlan::WindowSystem* vetlan_create_window_system() {
    return vetlan::createSdlWindowSystem().release();
}
