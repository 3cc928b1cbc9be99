// The ten functions the host calls. Each is a thin shim over the core; nothing
// thrown inside the library gets out.
#include "vrncircuit/vrncircuit.h"
