// The save dialog: a modal file chooser for a name to save under.
#pragma once
#include <functional>
#include <string>

class TSaveDialog {
public:
    TSaveDialog() = default;
    TSaveDialog(const TSaveDialog&) = delete;
    TSaveDialog& operator=(const TSaveDialog&) = delete;

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& t) { title_ = t; }
    // Pairs of description and patterns separated by "|", patterns separated by ";":
    // "JPEGs, Bitmaps|*.jpg;*.bmp" is one entry listing files that match either pattern.
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& f) { filter_ = f; }
    // The selected filter entry, counting from 1.
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int i) { filterIndex_ = i; }
    // Added (with a dot) to a chosen name that has no extension of its own; empty adds nothing.
    const std::string& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const std::string& e) { defaultExt_ = e; }
    // The name shown when the dialog opens, and after Execute the full name the user chose.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& n) { fileName_ = n; }
    // The folder the dialog opens in; empty lets the system choose (the current folder).
    const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& d) { initialDir_ = d; }

    // Shows the dialog modally. True when the user chose a name: FileName then holds it, with
    // DefaultExt added when the name had no extension. False when the user cancelled; nothing
    // changes then. Replacing an existing file is not questioned.
    bool Execute();

private:
    std::string title_;
    std::string filter_;
    int filterIndex_ = 1;
    std::string defaultExt_;
    std::string fileName_;
    std::string initialDir_;
};

// The extension rule of the dialog: `name` with "." + `defaultExt` added when the file name (the
// part after the last "/") has no extension of its own, that is no "." followed by at least one
// character. A dot in a folder name does not count. A name ending in "." gets the extension
// without a second dot.
std::string WithDefaultExt(const std::string& name, const std::string& defaultExt);

// Test seam: while a hook is set, Execute calls it instead of showing the dialog. The hook sees
// the dialog's settings, sets FileName as a user would and returns whether the user confirmed;
// Execute then applies the same rules as after the real dialog. An empty function restores the
// real dialog.
using TSaveDialogHook = std::function<bool(TSaveDialog&)>;
void SetSaveDialogHook(TSaveDialogHook hook);
