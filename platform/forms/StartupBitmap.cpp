#include "platform/forms/StartupBitmap.h"
#include <exception>
#include "platform/forms/Application.h"
#include "toolkit/canvas/Exceptions.h"

namespace {

void ReadFromCurrentOrDataFolder(TBitmap& bitmap, const std::string& fileName) {
    try {
        bitmap.LoadFromFile(fileName);
        return;
    } catch (const EFOpenError&) {
        // Not in the current folder (or not readable there): try the installed copy.
    }
    const std::string& data = Application->DataFolder();
    // A name with a folder of its own names one file, not one to look for.
    if (data.empty() || fileName.empty() || fileName.find('/') != std::string::npos) throw EFOpenError(fileName);
    try {
        bitmap.LoadFromFile(data + fileName);
    } catch (const EFOpenError&) {
        throw EFOpenError(fileName);
    }
}

}  // namespace

bool LoadStartupBitmap(TBitmap& bitmap, const std::string& fileName) {
    try {
        ReadFromCurrentOrDataFolder(bitmap, fileName);
        return true;
    } catch (...) {
        Application->HandleException(std::current_exception());
        return false;
    }
}
