#!/usr/bin/python3
# A file system that stops answering while a flag file exists, as a share
# whose server went away: every look at it waits until the flag goes.
# Usage: stallfs.py FLAG MOUNTPOINT -f -o attr_timeout=0,entry_timeout=0
import errno
import os
import stat
import sys
import time

import fuse
from fuse import Fuse

fuse.fuse_python_api = (0, 2)
FLAG = sys.argv.pop(1)
CONTENT = b'<p>on the share</p>\r\n'


def wait():
    while os.path.exists(FLAG):
        time.sleep(0.05)


class StallFs(Fuse):
    def getattr(self, path):
        wait()
        st = fuse.Stat()
        if path == '/':
            st.st_mode = stat.S_IFDIR | 0o755
            st.st_nlink = 2
        elif path == '/ok.html':
            st.st_mode = stat.S_IFREG | 0o644
            st.st_nlink = 1
            st.st_size = len(CONTENT)
        else:
            return -errno.ENOENT
        return st

    def readdir(self, path, offset):
        wait()
        for name in ['.', '..', 'ok.html']:
            yield fuse.Direntry(name)

    def open(self, path, flags):
        wait()
        if path != '/ok.html':
            return -errno.ENOENT
        if flags & (os.O_WRONLY | os.O_RDWR):
            return -errno.EROFS
        return 0

    def read(self, path, size, offset):
        wait()
        # A share that went away for good: its reads fail.
        if os.path.exists(FLAG + '.fail'):
            return -errno.EIO
        return CONTENT[offset:offset + size]


server = StallFs()
server.multithreaded = True
server.parse(errex=1)
server.main()
