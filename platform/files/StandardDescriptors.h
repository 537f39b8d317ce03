// Standard input, output and error as the program starts. A descriptor among 0-2 that the
// parent left closed would be taken by the next file or connection the program opens (the
// display's socket, a saved file), and whatever is then written as output or as a warning
// would go into it. GuardStandardDescriptors, the first thing a program's main does, opens
// each closed one on /dev/null and remembers which it opened.
#pragma once

void GuardStandardDescriptors();

// Whether descriptor `fd` (0, 1 or 2) was closed when GuardStandardDescriptors ran.
bool StandardDescriptorWasClosed(int fd);
