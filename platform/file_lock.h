// An exclusive lock on a file, held while a process runs: it ends when the
// holder lets it go or ends in any way, a crash or a kill included.
#pragma once

struct FileLock;

// Opens path (making it when missing) and locks it without waiting. None when
// another holder has it or the file cannot be opened.
FileLock *lock_file(const char *path);
// Lets the lock go and closes the file. Takes none.
void unlock_file(FileLock *lock);
