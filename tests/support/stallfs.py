#!/usr/bin/python3
# A file system that stops answering while a flag file exists, as a share
# whose server went away: every look at it waits until the flag goes.
# Usage: stallfs.py FLAG MOUNTPOINT -f -o attr_timeout=0,entry_timeout=0
# Its root holds ok.html, which cannot be written; with STALLFS_BACKING set
# to a folder, every other name is that folder's, to read and write.
import errno
import os
import stat
import sys
import time

import fuse
from fuse import Fuse

fuse.fuse_python_api = (0, 2)
FLAG = sys.argv.pop(1)
BACKING = os.environ.get('STALLFS_BACKING')
CONTENT = b'<p>on the share</p>\r\n'


def wait():
    while os.path.exists(FLAG):
        time.sleep(0.05)


def real(path):
    return os.path.join(BACKING, path.lstrip('/'))


def backed(call):
    # Each call waits while the flag is there, then acts on the backing
    # folder; its failure is the error number.
    def run(self, path, *args):
        wait()
        if not BACKING or path == '/ok.html':
            return -errno.EROFS
        try:
            result = call(self, real(path), *args)
        except OSError as error:
            return -error.errno
        return 0 if result is None else result
    return run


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
        elif BACKING:
            try:
                return os.lstat(real(path))
            except OSError as error:
                return -error.errno
        else:
            return -errno.ENOENT
        return st

    def readdir(self, path, offset):
        wait()
        names = ['.', '..']
        if path == '/':
            names.append('ok.html')
        if BACKING:
            names += os.listdir(real(path))
        for name in names:
            yield fuse.Direntry(name)

    def open(self, path, flags):
        wait()
        if path != '/ok.html':
            if not BACKING:
                return -errno.ENOENT
            try:
                os.close(os.open(real(path), flags & ~(os.O_CREAT | os.O_EXCL | os.O_TRUNC)))
            except OSError as error:
                return -error.errno
            return 0
        if flags & (os.O_WRONLY | os.O_RDWR):
            return -errno.EROFS
        return 0

    def read(self, path, size, offset):
        wait()
        # A share that went away for good: its reads fail.
        if os.path.exists(FLAG + '.fail'):
            return -errno.EIO
        if path != '/ok.html':
            fd = os.open(real(path), os.O_RDONLY)
            try:
                return os.pread(fd, size, offset)
            finally:
                os.close(fd)
        return CONTENT[offset:offset + size]

    @backed
    def write(self, path, buf, offset):
        fd = os.open(path, os.O_WRONLY)
        try:
            return os.pwrite(fd, buf, offset)
        finally:
            os.close(fd)

    @backed
    def mknod(self, path, mode, dev):
        os.mknod(path, mode, dev)

    @backed
    def mkdir(self, path, mode):
        os.mkdir(path, mode)

    @backed
    def unlink(self, path):
        os.unlink(path)

    @backed
    def rmdir(self, path):
        os.rmdir(path)

    @backed
    def truncate(self, path, size):
        os.truncate(path, size)

    @backed
    def chmod(self, path, mode):
        os.chmod(path, mode)

    @backed
    def chown(self, path, user, group):
        os.chown(path, user, group)

    @backed
    def utime(self, path, times):
        os.utime(path, times)

    def access(self, path, mode):
        wait()
        if path == '/ok.html' or not BACKING:
            return -errno.EROFS if mode & os.W_OK else 0
        return 0 if os.access(real(path), mode) else -errno.EACCES

    def rename(self, old, new):
        wait()
        if not BACKING:
            return -errno.EROFS
        try:
            os.rename(real(old), real(new))
        except OSError as error:
            return -error.errno
        return 0

    def statfs(self):
        return os.statvfs(BACKING or '/')

    def fsync(self, path, isfsyncfile):
        wait()
        return 0

    def flush(self, path):
        wait()
        return 0

    def release(self, path, flags):
        return 0


server = StallFs()
server.multithreaded = True
server.parse(errex=1)
server.main()
