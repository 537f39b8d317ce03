// Saving the drawing in the image format the extension of the name picked in the save dialog
// chooses (ImageFormats.h); a name no format saves is refused with an error box. The file is
// written beside its target and put in its place only when complete, so a failed save leaves an
// existing file as it was.
#include <string>
#include "easel/F_Easel.h"
#include "platform/dialogs/SaveDialog.h"
#include "platform/images/ImageFormats.h"

void TfrmEasel::btnSaveClick(TObject*) {
    // A new dialog each time: no name or folder is remembered from the last save.
    TSaveDialog dialog;
    dialog.SetTitle("Save ZUB work as...");
    // One entry for every format, so that a name typed without an extension takes the default
    // whatever the entry shows.
    dialog.SetFilter(ImageSaveFilter());
    dialog.SetFilterIndex(1);
    dialog.SetDefaultExt(ImageSaveDefaultExt());
    if (!dialog.Execute()) return;
    SaveImageFile(*bmpDrawing, dialog.FileName());
}
