// The copy of a file's old content that an in-place save keeps until the new content is safely
// on the disc, and the record that lets a later start find it.
//
//   keep     the record (target, backup, the file's identity, the old and new lengths, the new
//            content's hash) written to the state folder by rename, fsync'ed, saying the copy
//            is being made; the whole old content copied to the backup, fsync'ed; the record
//            rewritten to say the copy is whole. Only then may the target change.
//   discard  after the target's new content is fsync'ed: the backup goes, then the record.
//
// The backup lies beside the file (".<name>.before-save") where the folder can be written, else
// in the state folder's "interrupted-saves" folder, named after the record. A save killed at
// any moment leaves the target untouched, finished, or with a record naming a whole backup.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A hash of file content, to tell the content a save meant to write from anything else.
uint64_t ContentHash(const uint8_t* data, size_t size);

// What a save in place records before it changes the file.
struct TSaveRecord {
    bool backupWhole = false;  // the copy is complete: the target may have changed since
    std::string target;  // absolute path of the file being rewritten
    std::string backup;  // absolute path of the copy of its old content
    uint64_t device = 0, inode = 0;
    uint64_t oldLength = 0;
    uint64_t newLength = 0, newHash = 0;
};

// The folder of the records (and of the backups that cannot lie beside their file).
std::string SaveRecordFolder();
// The record file for the absolute path `target` in that folder.
std::string SaveRecordFileOf(const std::string& target);
// The backup beside `target`: ".<name>.before-save" in its folder.
std::string BackupBesideOf(const std::string& target);
// Reads a record file; false when it is not a whole record.
bool ReadSaveRecord(const std::string& recordFile, TSaveRecord& out);

// The absolute form of `path`: its folder resolved, its own name kept (no link of that name is
// followed).
std::string AbsolutePathOf(const std::string& path);

// The backup of one in-place save.
class TInPlaceBackup {
public:
    // Copies the open file `fd` (the file at the absolute path `target`) to its backup and records
    // the save that will write `bytes`. `beside`: the target's folder may be written. False, with
    // nothing left behind, when the copy or the record cannot be made whole.
    bool Keep(int fd, const std::string& target, bool beside, const std::vector<uint8_t>& bytes);
    // Puts the old content back into `fd` (the rewrite failed part way); true when it is whole
    // again and fsync'ed.
    bool RestoreInto(int fd) const;
    // Removes the backup, then the record: the new content is on the disc.
    void Discard();
    const TSaveRecord& Record() const { return record_; }

private:
    bool WriteRecord();
    TSaveRecord record_;
    std::string recordFile_;
    int lock_ = -1;  // the record, locked while the save runs, so that no start judges it meanwhile
    bool kept_ = false;

public:
    TInPlaceBackup() = default;
    TInPlaceBackup(const TInPlaceBackup&) = delete;
    TInPlaceBackup& operator=(const TInPlaceBackup&) = delete;
    ~TInPlaceBackup();
};

// Whether a running save holds the record file `recordFile`.
bool SaveRecordHeld(const std::string& recordFile);

// Removes the record and backup of an interrupted save of `target` (absolute): it has been
// replaced by a whole new file since, so what they kept is no longer wanted.
void ForgetInterruptedSave(const std::string& target);

// Copies the whole content of `from` over `to` from its start and cuts `to` to that length;
// fsync'ed. False on any failure.
bool CopyContent(int from, int to);
