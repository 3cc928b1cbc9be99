// The heap of the tool's own process, set up for one import.
#pragma once

#if defined(VRN_TOOL_HEAP_SETUP)
// Sets up the heap before the run's first blocks (cli/heap_setup.cpp).
void set_up_heap();
#else
// A build without the set-up (the option VRN_TOOL_HEAP_SETUP off, or a C
// library without mallopt) leaves the heap as the C library sets it.
inline void set_up_heap() {}
#endif
