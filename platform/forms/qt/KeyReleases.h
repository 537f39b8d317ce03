// Which key releases are the user letting go of a key (platform-internal).
//
// An X server repeats a held key as pairs of a release and a press with one time stamp. Qt
// flags a pair as auto-repeat only when it has already read the press of the pair when it
// handles the release, which it often has not; a shortcut that runs on key release would then
// run several times while its key is held, and before the key is let go. So at start the
// server is asked for detectable auto-repeat: a held key then repeats as presses alone, and
// the one release a key makes is the user's. A server that refuses is asked whether the key
// is still down on each release instead. A Wayland compositor sends a held key once; Qt repeats
// it itself, flagging every repeated release and press as auto-repeat, so there is nothing to
// ask for (tests/e2e/e2e_wayland.sh holds Ctrl+S there).
#pragma once
#include <QKeyEvent>
#include <functional>

// Asks the window system to report only the releases the user makes. Called once at start.
void AskForPhysicalKeyReleases();

// True when `e`, a key release, is the user letting go of the key; false for the release half
// of an auto-repeat.
bool IsPhysicalKeyRelease(const QKeyEvent& e);

// Where the window system repeats keys as release/press pairs without always flagging them:
// tells whether the key with this native scan code is still held. Empty when every release
// that is not flagged as a repeat is the user's. Tests set it to stand for such a server.
using TKeyHeldQuery = std::function<bool(quint32 nativeScanCode)>;
void SetKeyHeldQuery(TKeyHeldQuery query);
