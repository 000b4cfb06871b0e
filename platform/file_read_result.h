// How a reading of a file ended, whichever system read it.
#pragma once

enum FileReadResult {
    FILE_READ_DONE,
    FILE_READ_FAILED,     // errno tells why
    FILE_READ_FOLDER,     // a folder
    FILE_READ_NOT_A_FILE, // a pipe, a device or a socket
    FILE_READ_TOO_LARGE,  // more than max_bytes
    FILE_READ_IN_USE,     // another program holds it open and shares it with none
};
