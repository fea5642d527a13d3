#!/usr/bin/env python3
"""Writes the release zip of scripts/package: a folder moony-paws-VERSION/ holding
moony-paws.exe, README.txt and LICENSE, then each pet pack given in pets/NAME/ (its
pet.ini, script.txt and sheet.png as they are), in that order, each dated
SOURCE_DATE_EPOCH, so that the same inputs always give the same bytes. The entries carry
Unix permissions (the folders and the exe 0755, the other files 0644): without them unzip
on Linux makes the files 0600. The two texts get Windows line endings; README.txt gets the
version filled in and must keep within 78 columns, so that it reads well in Notepad.

    release-zip.py OUT.zip VERSION EXE README LICENSE [PACK-FOLDER...]
"""
import os
import sys
import time
import zipfile

MAX_COLUMNS = 78
PACK_FILES = ("pet.ini", "script.txt", "sheet.png")


def windows_text(path, version):
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("@VERSION@", version)
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, 1):
        if len(line) > MAX_COLUMNS:
            sys.exit(f"{path}:{number}: {len(line)} columns, more than {MAX_COLUMNS}")
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def main(argv):
    if len(argv) < 6:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    out, version, exe, readme, licence = argv[1:6]
    packs = argv[6:]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    # A zip entry holds a local date and time (in two-second steps, from 1980 on): taken in
    # UTC they are the same for every builder.
    stamp = time.gmtime(max(epoch, 315532800))[:6]

    with open(exe, "rb") as f:
        exe_bytes = f.read()
    folder = f"moony-paws-{version}/"
    entries = [
        (folder, None, 0o40755),
        (folder + "moony-paws.exe", exe_bytes, 0o100755),
        (folder + "README.txt", windows_text(readme, version), 0o100644),
        (folder + "LICENSE", windows_text(licence, version), 0o100644),
    ]
    if packs:
        entries.append((folder + "pets/", None, 0o40755))
    for pack in packs:
        name = os.path.basename(os.path.normpath(pack))
        entries.append((f"{folder}pets/{name}/", None, 0o40755))
        for file in PACK_FILES:
            with open(os.path.join(pack, file), "rb") as f:
                entries.append((f"{folder}pets/{name}/{file}", f.read(), 0o100644))

    part = out + ".part"
    with zipfile.ZipFile(part, "w") as z:
        for name, data, mode in entries:
            info = zipfile.ZipInfo(name, date_time=stamp)
            # Unix: the mode in the upper half, the MS-DOS folder bit in the lower; no owner.
            info.create_system = 3
            info.external_attr = mode << 16 | (0x10 if data is None else 0)
            if data is None:
                z.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, data, compresslevel=9)
    os.replace(part, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
