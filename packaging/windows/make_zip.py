#!/usr/bin/env python3
"""Makes a zip whose bytes depend only on what goes into it: the entries in the order of their
names, each stamped with the one time given, with no owner, permissions or times from the disk.
    make_zip.py ZIP SECONDS_SINCE_1970 NAME_IN_ZIP=FILE...
"""
import sys
import time
import zipfile


def main():
    target, epoch, *entries = sys.argv[1:]
    stamp = time.gmtime(int(epoch))[:6]
    with zipfile.ZipFile(target, "w") as archive:
        for name, path in sorted(entry.split("=", 1) for entry in entries):
            info = zipfile.ZipInfo(name, stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o100644 << 16  # a plain file that anyone may read
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)


if __name__ == "__main__":
    main()
