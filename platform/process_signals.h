// How the process meets the system's signals.
#pragma once

// A write past the file-size limit fails like any other failed write instead
// of ending the process.
void ignore_file_size_limit_signal(void);
