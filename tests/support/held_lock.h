// A lock on a file held the way a running editor holds its history's, so a
// test can stand for another editor.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

class HeldLock {
  public:
    // Opens path (making it) and locks it without waiting.
    explicit HeldLock(const std::string &path) {
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) != 0)
            release();
    }
    ~HeldLock() {
        release();
    }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;
    bool held() const {
        return fd_ >= 0;
    }
    void release() {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};
