#!/usr/bin/env python3
"""Makes the data of bench/run: a tree of files, or a catalogue file and the text file of
its names.

  make_data.py tree DIR DIRECTORIES FILES_PER_DIRECTORY
  make_data.py catalog FILE NAMES_FILE SUBDIRECTORIES FILES_PER_SUBDIRECTORY
  make_data.py described FILE TEXT_PREFIX SUBDIRECTORIES FILES_PER_SUBDIRECTORY
  make_data.py range-regex LOW HIGH
"""
import os
import struct
import sys

EXTENSIONS = ["TXT", "DAT", "DOC", "EXE", "BAK", "C", "H", "ZIP"]


def long_name(i):
    # About one name in four is no 8.3 name and needs a short name made for it.
    return f"Report for {2000 + i % 25} - part {i}.{'docx' if i % 2 else 'text'}"


def make_tree(root, directories, files):
    per_top = 100
    made = 0
    top = 0
    while made < directories:
        top_dir = os.path.join(root, f"TOP{top:03d}")
        os.makedirs(top_dir, exist_ok=True)
        folders = [top_dir]
        made += 1
        for sub in range(per_top - 1):
            if made >= directories:
                break
            name = f"SUB{sub:02d}" if sub % 3 else f"Folder number {sub}"
            folders.append(os.path.join(top_dir, name))
            os.makedirs(folders[-1], exist_ok=True)
            made += 1
        for folder in folders:
            for f in range(files):
                n = top * 100000 + len(folder) * 7 + f
                if f % 4 == 3:
                    name = long_name(n)
                else:
                    name = f"F{n % 1000000:06d}.{EXTENSIONS[f % len(EXTENSIONS)]}"
                with open(os.path.join(folder, name), "wb") as out:
                    out.write(b"x" * (f % 7))
        top += 1


def text(s):
    b = s.encode("ascii")
    return bytes([len(b)]) + b


def make_catalog(path, names_path, subdirs, files):
    date = (40 << 25) | (6 << 21) | (15 << 16) | (12 << 11) | (30 << 5)
    with open(path, "wb") as out, open(names_path, "w") as names:
        out.write(b"V" + text("BENCH") + struct.pack("<III", 1 << 30, 1 << 20, date))
        out.write(b"S" + text("\\"))
        chunk = []
        for s in range(subdirs):
            chunk.append(b"S" + text(f"\\DIR{s // 100:03d}\\SUB{s % 100:02d}\\"))
            for f in range(files):
                n = s * files + f
                name = f"N{n:07d}.{EXTENSIONS[n % len(EXTENSIONS)]}"
                chunk.append(b"F" + text(name) + struct.pack("<II", date, n % 100000))
                names.write(name + "\n")
            if len(chunk) > 100000:
                out.write(b"".join(chunk))
                chunk = []
        out.write(b"".join(chunk))


def make_described(path, prefix, subdirs, files):
    """A catalogue whose files all have a description and sizes up to 4 MB, with the text
    files of the descriptions (PREFIX.desc) and of the sizes (PREFIX.size), one a line."""
    date = (40 << 25) | (6 << 21) | (15 << 16) | (12 << 11) | (30 << 5)
    with open(path, "wb") as out, open(prefix + ".desc", "w") as descs, \
            open(prefix + ".size", "w") as sizes:
        # Used and free space outside the sizes --size asks for, so only files are found.
        out.write(b"V" + text("BENCH") + struct.pack("<III", 1 << 30, 1 << 23, date))
        out.write(b"S" + text("\\"))
        chunk = []
        for s in range(subdirs):
            chunk.append(b"S" + text(f"\\DIR{s // 100:03d}\\SUB{s % 100:02d}\\"))
            for f in range(files):
                n = s * files + f
                name = f"N{n:07d}.{EXTENSIONS[n % len(EXTENSIONS)]}"
                size = n * 7919 % 4000000
                description = f"Holiday photo {n} from roll {n % 977}"
                chunk.append(b"F" + text(name) + struct.pack("<II", date, size))
                chunk.append(b"D" + text(description))
                descs.write(description + "\n")
                sizes.write(f"{size}\n")
            if len(chunk) > 100000:
                out.write(b"".join(chunk))
                chunk = []
        out.write(b"".join(chunk))


def range_regex(low, high):
    """An extended regular expression of the whole lines that are the decimal numbers from
    low to high, so that grep can count what --size finds."""
    def pieces(lo, hi):
        if lo > hi:
            return []
        a, b = str(lo), str(hi)
        if len(a) < len(b):
            return pieces(lo, 10 ** len(a) - 1) + pieces(10 ** len(a), hi)
        if a == b:
            return [a]
        common = 0
        while a[common] == b[common]:
            common += 1
        rest = len(a) - common - 1
        if a[common + 1:] == "0" * rest and b[common + 1:] == "9" * rest:
            return [a[:common] + f"[{a[common]}-{b[common]}]" + "[0-9]" * rest]
        if a[common + 1:] != "0" * rest:
            top = int(a[:common + 1] + "9" * rest)
            return pieces(lo, top) + pieces(top + 1, hi)
        bottom = int(b[:common + 1] + "0" * rest)
        return pieces(lo, bottom - 1) + pieces(bottom, hi)
    return "^(" + "|".join(pieces(low, high)) + ")$"


def main():
    if sys.argv[1] == "tree":
        make_tree(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif sys.argv[1] == "described":
        make_described(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
    elif sys.argv[1] == "range-regex":
        print(range_regex(int(sys.argv[2]), int(sys.argv[3])))
    else:
        make_catalog(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))


if __name__ == "__main__":
    main()
