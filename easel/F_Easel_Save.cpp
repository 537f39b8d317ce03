// Saving the drawing as a PNG, Windows bitmap or JPEG file, the format chosen by the extension of
// the name picked in the save dialog; any other extension is refused with an error box. The file is written beside its target and put in its
// place only when complete, so a failed save leaves an existing file as it was.
#include <string>
#include <vector>
#include "easel/F_Easel.h"
#include "platform/dialogs/SaveDialog.h"
#include "platform/files/SafeFile.h"
#include "platform/jpeg/JPEGImage.h"
#include "platform/png/PNGImage.h"
#include "toolkit/canvas/Exceptions.h"

namespace {

// The extension of a full file name: from the last "." of the file's own name (after the
// last "/") to the end, upper-cased in a to z only. A dot in a folder name is no extension.
std::string UpperExtension(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot < nameStart) return {};
    std::string ext = fileName.substr(dot);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return ext;
}

}  // namespace

void TfrmEasel::btnSaveClick(TObject*) {
    // A new dialog each time: no name or folder is remembered from the last save.
    TSaveDialog dialog;
    dialog.SetTitle("Save ZUB work as...");
    // One entry for the three kinds, so that a name typed without an extension takes the
    // default whatever the entry shows.
    dialog.SetFilter("JPEGs, PNGs, Bitmaps|*.jpg;*.jpeg;*.png;*.bmp");
    dialog.SetFilterIndex(1);
    dialog.SetDefaultExt("JPG");
    if (!dialog.Execute()) return;

    const std::string& fileName = dialog.FileName();
    const std::string ext = UpperExtension(fileName);
    if (ext == ".BMP") {
        // Encoded in full before the file is touched.
        WriteFileReplacing(fileName, bmpDrawing->SaveToBytes());
    } else if (ext == ".JPG" || ext == ".JPEG") {
        TJPEGImage jpeg;
        jpeg.Assign(*bmpDrawing);
        jpeg.SaveToFile(fileName);
    } else if (ext == ".PNG") {
        SavePngFile(*bmpDrawing, fileName);
    } else {
        // Writing nothing without a word would leave the user believing the drawing saved.
        throw Exception("The drawing cannot be saved as \"" + fileName.substr(fileName.size() - ext.size()) +
                        "\": it can be saved as PNG (.png), JPEG (.jpg, .jpeg) or Windows bitmap (.bmp).");
    }
}
