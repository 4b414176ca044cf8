#pragma once

namespace cl {

class Console;

// The console's `services` command: the service environment, its changes, and what the
// service clients did (addresses opened, toasts shown, the remote configuration).
void addServicesCommands(Console& console);

}  // namespace cl
