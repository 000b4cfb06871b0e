// Lets a test see permission bits take effect when it runs as root.
#pragma once

#include <linux/capability.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

// Root reads and writes past permission bits through its DAC capabilities;
// while this guard lives they are out of the calling thread's effective set,
// so a read-only file or folder is read-only for root too. Does nothing for
// other users, who never had them.
class PermissionBitsHold {
  public:
    PermissionBitsHold() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        struct __user_cap_data_struct reduced[2];
        memcpy(reduced, saved_, sizeof(reduced));
        reduced[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~PermissionBitsHold() {
        if (dropped_)
            syscall(SYS_capset, &header_, saved_);
    }
    PermissionBitsHold(const PermissionBitsHold &) = delete;
    PermissionBitsHold &operator=(const PermissionBitsHold &) = delete;

  private:
    struct __user_cap_header_struct header_;
    struct __user_cap_data_struct saved_[2];
    bool dropped_ = false;
};
