// The system beep.
#pragma once

// Sounds the desktop's beep (nothing is heard where the window system has none, as under the
// offscreen platform). Safe to call before the application exists.
void MessageBeep();

// How many beeps this process has sounded: tests read it before and after an action.
unsigned long BeepCount();
