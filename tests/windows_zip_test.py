#!/usr/bin/env python3
"""The Windows zip that scripts/build-windows.sh wrote, checked without wine:
its name carries the project's version (and build-win64/thessedit-win64.zip
is the same zip); it holds the five programs, README-windows.txt and the
licences; every text file ends its lines in CR LF; the README names the
version, has no placeholder left, and its keys table is README.md's as
plain text, row for row; each program carries the version as a resource,
and thessedit.exe the icon, in the sizes Windows shows.

  python3 tests/windows_zip_test.py BUILD_WIN64
"""
import os
import re
import struct
import sys
import zipfile

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PROGRAMS = ["thessedit", "thessedit-render", "thessedit-check", "thessedit-dump", "thessedit-build"]
LICENCES = ["LICENSE-allegro.txt", "LICENSE-libpng.txt", "LICENSE-zlib.txt"]
RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def project_version():
    text = open(os.path.join(TOP, "CMakeLists.txt")).read()
    return re.search(r"^project\(thessedit VERSION ([0-9.]+) ", text, re.M).group(1)


def readme_keys():
    """README.md's keys table: (keys, what they do) a row."""
    rows, table = [], False
    for line in open(os.path.join(TOP, "README.md")):
        line = line.rstrip("\n")
        if line == "| keys | what they do |":
            table = True
        elif table and line.startswith("|---"):
            continue
        elif table and line.startswith("| "):
            keys, what = line[2:-2].split(" | ")
            rows.append((keys, what))
        elif table:
            break
    return rows


def resources(exe):
    """A PE file's resources: {(type, name or id): [data of each language]}."""
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    assert exe[pe:pe + 4] == b"PE\0\0", "no PE header"
    sections, optional_size = struct.unpack_from("<H", exe, pe + 6)[0], struct.unpack_from("<H", exe, pe + 20)[0]
    optional = pe + 24
    directories = optional + (112 if struct.unpack_from("<H", exe, optional)[0] == 0x20B else 96)
    resource_rva = struct.unpack_from("<I", exe, directories + 2 * 8)[0]
    table = optional + optional_size
    spans = [struct.unpack_from("<IIII", exe, table + 40 * i + 8) for i in range(sections)]

    def at(rva):
        for size, address, raw_size, raw in spans:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise ValueError("RVA %x in no section" % rva)

    base = at(resource_rva)

    def entries(offset):
        named, ids = struct.unpack_from("<HH", exe, base + offset + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", exe, base + offset + 16 + 8 * i)
            if name & 0x80000000:
                length = struct.unpack_from("<H", exe, base + (name & 0x7FFFFFFF))[0]
                start = base + (name & 0x7FFFFFFF) + 2
                name = exe[start:start + 2 * length].decode("utf-16-le")
            yield name, target

    found = {}
    for kind, names in entries(0):
        for name, languages in entries(names & 0x7FFFFFFF):
            for _, leaf in entries(languages & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", exe, base + leaf)
                found.setdefault((kind, name), []).append(exe[at(rva):at(rva) + size])
    return found


def check_program(name, exe, version):
    try:
        found = resources(exe)
    except (AssertionError, ValueError, struct.error) as reason:
        check(False, "%s.exe: its resources cannot be read: %s" % (name, reason))
        return
    info = found.get((RT_VERSION, 1), [b""])[0]
    fixed = info.find(struct.pack("<I", 0xFEEF04BD))
    if check(fixed >= 0, "%s.exe carries no version" % name):
        ms, ls = struct.unpack_from("<II", info, fixed + 8)
        numbers = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
        expected = [int(n) for n in version.split(".")] + [0]
        check(numbers == expected, "%s.exe's file version is %s" % (name, numbers))
        strings = info.decode("utf-16-le", "replace")
        for key in ("FileVersion", "ProductVersion"):
            check(re.search(key + "\0+" + re.escape(version) + "\0", strings),
                  "%s.exe's %s is not %s" % (name, key, version))
    if name != "thessedit":
        return
    group = found.get((RT_GROUP_ICON, "ALLEGRO_ICON"), [b""])[0]
    if check(len(group) >= 6, "thessedit.exe has no icon named allegro_icon (the window's too)"):
        count = struct.unpack_from("<H", group, 4)[0]
        sizes = sorted(group[6 + 14 * i] or 256 for i in range(count))
        check(sizes == [16, 24, 32, 48, 64, 256], "thessedit.exe's icon has the sizes %s" % sizes)
        for i in range(count):
            icon_id = struct.unpack_from("<H", group, 6 + 14 * i + 12)[0]
            check((RT_ICON, icon_id) in found, "thessedit.exe's icon %d is missing" % icon_id)


def check_readme(text, version, programs):
    lines = text.split("\r\n")
    check(lines[0] == "thessedit %s for Windows (64-bit)" % version, "README-windows.txt begins: " + lines[0])
    check("@" not in text.replace("%LOCALAPPDATA%", ""), "README-windows.txt keeps a placeholder")
    check(all(p + ".exe" in text for p in programs), "README-windows.txt does not name every program")
    for needed in ("Ctrl+N", "Ctrl+Shift+S", "SAVE", "TERR", "%LOCALAPPDATA%\\thessedit", "Ctrl+R"):
        check(needed in text, "README-windows.txt's first session does not mention " + needed)
    heading = lines.index("Keys and mouse on the main screen") if "Keys and mouse on the main screen" in lines else -1
    if not check(heading >= 0, "README-windows.txt has no keys table"):
        return
    table = [line for line in lines[heading + 2:] if line]
    rows = [tuple(re.split(r"\s{2,}", line.strip(), maxsplit=1)) for line in table]
    check(rows == readme_keys(), "README-windows.txt's keys are not README.md's, row for row:\n%s" % "\n".join(table))
    check(not any("|" in line for line in table), "README-windows.txt's keys table is Markdown")


def main(build):
    version = project_version()
    release = "thessedit-%s-win64" % version
    path = os.path.join(build, release + ".zip")
    if not check(os.path.isfile(path), "no %s.zip" % release):
        return
    check(open(path, "rb").read() == open(os.path.join(build, "thessedit-win64.zip"), "rb").read(),
          "thessedit-win64.zip is not the same zip as %s.zip" % release)
    with zipfile.ZipFile(path) as archive:
        files = {name: archive.read(name) for name in archive.namelist() if not name.endswith("/")}
    expected = sorted(["%s/%s.exe" % (release, p) for p in PROGRAMS] +
                      ["%s/%s" % (release, t) for t in ["README-windows.txt"] + LICENCES])
    check(sorted(files) == expected, "the zip holds %s" % sorted(files))
    for name, data in files.items():
        if name.endswith(".txt"):
            check(data.count(b"\n") == data.count(b"\r\n") == data.count(b"\r") and data.endswith(b"\r\n"),
                  "%s has lines not ended in CR LF" % name)
        if name.endswith(".exe"):
            check_program(os.path.basename(name)[:-4], data, version)
    if "%s/README-windows.txt" % release in files:
        check_readme(files["%s/README-windows.txt" % release].decode("utf-8"), version, PROGRAMS)
    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print("ok: %s.zip: the programs with version %s and the icon, README-windows.txt with the keys as plain text, "
              "CR LF in every text file" % (release, version))


if __name__ == "__main__":
    main(sys.argv[1])
    sys.exit(1 if failures else 0)
