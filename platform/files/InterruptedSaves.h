// What a start finds of in-place saves that did not finish (see SaveBackup.h), and what it does
// with each: nothing to say when the file is whole (the old content or the new), the old
// content put back when the file is plainly torn, and otherwise one message naming the kept
// copy and the command that puts it back.
#pragma once
#include <string>
#include <vector>
#include "platform/files/SaveBackup.h"

// What became of the file an interrupted save was rewriting.
enum class TSaveRemains {
    Whole,    // the old content or the new one: nothing was lost
    Torn,     // cut short or mixed, by its length or its bitmap header: the copy goes back
    Unclear,  // neither, yet not plainly torn (changed since?): the user decides
    NoCopy,   // the copy is gone: nothing can be done
};

// Judges the file at `record.target` against the record, reading both it and the copy.
TSaveRemains JudgeInterruptedSave(const TSaveRecord& record);

// The shell command that puts the copy back: cp with both names quoted.
std::string RestoreCommandOf(const TSaveRecord& record);

// Goes through the records of the state folder once: whole files and missing copies are
// forgotten, torn files restored from their copy, unclear ones told (each once: its record is
// kept but marked as told). Returns the messages for the user, one per file restored or told.
std::vector<std::string> RecoverInterruptedSaves();

// Runs RecoverInterruptedSaves at a program's start and shows each message in a message box
// with the application's title (and on standard error).
void ReportInterruptedSaves();
