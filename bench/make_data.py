#!/usr/bin/env python3
"""Makes the data of bench/run: a tree of files, or a catalogue file and the text file of
its names.

  make_data.py tree DIR DIRECTORIES FILES_PER_DIRECTORY
  make_data.py catalog FILE NAMES_FILE SUBDIRECTORIES FILES_PER_SUBDIRECTORY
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


def main():
    if sys.argv[1] == "tree":
        make_tree(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        make_catalog(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))


if __name__ == "__main__":
    main()
