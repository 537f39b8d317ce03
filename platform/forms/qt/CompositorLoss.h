// A Wayland compositor that goes away ends the program as a lost X display does (platform-internal).
//
// When its connection to the compositor breaks (the compositor ended, or it refused a request
// and closed the connection), Qt's Wayland plugin prints why and ends the process at once with
// status 1, running no exit handler. The program instead ends with kExitDisplayLost, the status
// it gives when its X server goes away, after Qt's line has been printed.
#pragma once

// Installs the watch on Qt's messages; call once, after the application object exists.
void EndWithDisplayLostWhenTheCompositorGoes();
