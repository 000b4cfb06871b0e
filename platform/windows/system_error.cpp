/*
 * Translates Windows error codes to errno values by a table, and back again; each thread's last
 * translation is kept so that the way back can give the exact code.
 */
#include "platform/windows/system_error.h"

#include <windows.h>

#include <errno.h>

namespace {

struct Match {
    DWORD error;
    int number;
};
// The first row of an errno is the error told for it when none is known.
const Match matches[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},      {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},     {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES}, {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_WRITE_PROTECT, EROFS},      {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_DISK_FULL, ENOSPC},         {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM}, {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_DIRECTORY, ENOTDIR},        {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_NOT_SAME_DEVICE, EXDEV},    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_INVALID_PARAMETER, EINVAL},
};

// The last Windows error turned into an errno on this thread.
thread_local DWORD last_error;
thread_local int last_number;

} // namespace

// An error not in the table becomes EIO and is remembered all the same.
int errno_for_system_error(unsigned long error) {
    int number = EIO;
    for (const Match &m : matches)
        if (m.error == error) {
            number = m.number;
            break;
        }
    last_error = error;
    last_number = number;
    return number;
}

// After ERROR_SHARING_VIOLATION became EACCES, EACCES gives that code back; with another errno
// remembered it gives ERROR_ACCESS_DENIED, the table's first row for it. The order of the rows
// therefore matters.
unsigned long system_error_for_errno(int number) {
    if (last_error && last_number == number)
        return last_error;
    for (const Match &m : matches)
        if (m.number == number)
            return m.error;
    return 0;
}
