#!/usr/bin/env python3
"""Looks inside a release zip of scripts/package as a user would find it: the entries, all
in one folder moony-paws-VERSION/ with the permissions unzip gives them on Linux, the
README.txt a user reads in Notepad, and the version the exe carries against the version in
the zip's name. Prints one line per fault; exits 1 when there is any.

    zip_contents.py ZIP
"""
import io
import re
import struct
import sys
import zipfile

# Each file with the Unix mode it must unpack with; the folder itself comes first.
FILES = [("moony-paws.exe", 0o100755), ("README.txt", 0o100644), ("LICENSE", 0o100644),
         ("pets/", 0o40755), ("pets/pip/", 0o40755), ("pets/pip/pet.ini", 0o100644),
         ("pets/pip/script.txt", 0o100644), ("pets/pip/sheet.png", 0o100644)]
FOLDER_MODE = 0o40755
MAX_COLUMNS = 78


def text_faults(name, data):
    faults = []
    if not data.endswith(b"\r\n"):
        faults.append(f"{name}: does not end with CR LF")
    for number, line in enumerate(data.split(b"\r\n")[:-1], 1):
        if b"\n" in line or b"\r" in line:
            faults.append(f"{name}:{number}: a line end that is not CR LF")
        if len(line) > MAX_COLUMNS:
            faults.append(f"{name}:{number}: {len(line)} columns, more than {MAX_COLUMNS}")
    return faults


def entry_faults(infos, version):
    """The names, in order, and the permissions each entry carries: a zip without Unix
    modes (made on MS-DOS, or with none) unpacks 0600 with Info-ZIP's unzip."""
    folder = f"moony-paws-{version}/"
    expected = [(folder, FOLDER_MODE)] + [(folder + name, mode) for name, mode in FILES]
    names = [info.filename for info in infos]
    if names != [name for name, _ in expected]:
        return [f"entries {names}, expected {[name for name, _ in expected]}"]
    faults = []
    for info, (name, mode) in zip(infos, expected):
        got = info.external_attr >> 16
        if info.create_system != 3 or got != mode:
            faults.append(f"{name}: made on system {info.create_system} with mode {got:o}, "
                          f"expected Unix (3) with mode {mode:o}")
    return faults


def resource_string(exe, key):
    """A string of the version resource: the key in UTF-16, its terminator and padding, then
    the value up to its own terminator; None when the key is not there."""
    found = re.search(re.escape(key.encode("utf-16-le")) + rb"(?:\0\0)+((?:[^\0]\0)*)",
                      exe)
    return found.group(1).decode("utf-16-le") if found else None


def version_faults(exe, version, notice):
    """The version resource's numbers and strings and the manifest's assembly version.
    notice is LICENSE's copyright line, which LegalCopyright repeats."""
    parts = [int(p) for p in version.split(".")] + [0] * (4 - len(version.split(".")))
    faults = []
    # VS_FIXEDFILEINFO: its signature, then struct version, then file and product versions.
    at = exe.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return ["moony-paws.exe: no version resource"]
    ms, ls, pms, pls = struct.unpack_from("<4I", exe, at + 8)
    for what, hi, lo in (("file", ms, ls), ("product", pms, pls)):
        numbers = [hi >> 16, hi & 0xFFFF, lo >> 16, lo & 0xFFFF]
        if numbers != parts:
            faults.append(f"moony-paws.exe: {what} version numbers {numbers}, expected {parts}")
    # The strings Explorer's Details tab shows; None means only present and not empty.
    expected = {"FileVersion": version, "ProductVersion": version, "ProductName": "Moony Paws",
                "CompanyName": None, "FileDescription": None, "InternalName": "moony-paws",
                "OriginalFilename": "moony-paws.exe", "LegalCopyright": notice}
    for key, want in expected.items():
        text = resource_string(exe, key)
        if not text or (want is not None and text != want):
            faults.append(f"moony-paws.exe: {key} string {text!r}, expected {want or 'a text'!r}")
    found = re.search(rb'name="MoonyPaws\.DesktopPet" version="([^"]*)"', exe)
    quad = ".".join(str(p) for p in parts)
    if not found or found.group(1).decode() != quad:
        got = found.group(1).decode() if found else None
        faults.append(f"moony-paws.exe: manifest assembly version {got!r}, expected {quad!r}")
    return faults


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    path = argv[1]
    named = re.search(r"moony-paws-([0-9]+(?:\.[0-9]+){1,3})-win64\.zip$", path)
    if not named:
        sys.exit(f"{path}: not named moony-paws-<version>-win64.zip")
    version = named.group(1)
    with zipfile.ZipFile(path) as z:
        infos = z.infolist()
        folder = f"moony-paws-{version}/"
        files = {info.filename[len(folder):]: z.read(info) for info in infos
                 if info.filename.startswith(folder) and not info.is_dir()}
    faults = entry_faults(infos, version)
    for name in ("README.txt", "LICENSE"):
        if name in files:
            faults += text_faults(name, files[name])
    if "moony-paws.exe" in files:
        notice = re.search(rb"^Copyright .*?(?=\r?$)", files.get("LICENSE", b""), re.M)
        notice = notice.group(0).decode() if notice else None
        faults += version_faults(files["moony-paws.exe"], version, notice)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
