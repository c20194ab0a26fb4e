#!/usr/bin/env python3
"""Checks (and, with --zero-checksum, finishes) the restorer template image.

The splitter's writer overwrites three fields, the check block and the name block at fixed file offsets of this
image, so the build must not produce an image where they moved, where they are not the bytes the program reads at
run time, where the template's bytes are not there (placeholders, and zeros in the check and name blocks), where
the header checksum would go stale, or that needs anything but DLLs that ship with Windows.

It also keeps the template small, as every byte of it travels with each set of parts: with --budget, an image
larger than that many bytes fails; and an image holds only the sections the linker script lays out, none of the
zeroed ones taking room in the file (a section the script does not name, such as the compiler's .bss.* for
-fdata-sections, would otherwise land in the file as initialised data and still pass every other check).

usage: restorer_layout.py [--zero-checksum] [--budget=BYTES] {i686|x86_64} IMAGE
"""
import re
import struct
import sys

TITLE_OFFSET, NAME_OFFSET, COUNT_OFFSET = 6221, 7084, 7597
CHECK_OFFSET, CHECK_SIZE = 7608, 32
NAME_BLOCK_OFFSET, NAME_BLOCK_SIZE = 7640, 528
FIELD_TEXT = 512
DATA_FILE_OFFSET = 0x1800
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "shell32.dll"}
MACHINES = {"i686": 0x014C, "x86_64": 0x8664}

# The sections the linker scripts lay out; .bss holds only zeroed data, which takes no room in the file.
SECTIONS = {".rdata", ".data", ".text", ".bss", ".rsrc"}
ZEROED_SECTIONS = {".bss"}

SCN_CNT_INITIALIZED_DATA = 0x00000040
SCN_CNT_UNINITIALIZED_DATA = 0x00000080
SCN_MEM_DISCARDABLE = 0x02000000
SCN_MEM_READ = 0x40000000


def read_constants_header(path):
    """The offsets as the C++ header states them, so the header and this check never disagree."""
    text = open(path, encoding="utf-8").read()
    values = {name: int(value) for name, value in re.findall(r"constexpr unsigned (k\w+) = (\d+);", text)}
    # The name block's size is a sum in the header: its text's offset and two bytes for each unit and the zero unit.
    units = values.get("kNameUnits")
    name_size = None if units is None else values.get("kNameBlockTextAt", 0) + 2 * (units + 1)
    return (values.get("kTitleFieldOffset"), values.get("kNameFieldOffset"), values.get("kPartCountOffset"),
            values.get("kCheckBlockOffset"), values.get("kCheckBlockSize"), values.get("kNameBlockOffset"), name_size)


class Image:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not an executable (no MZ header)")
        self.pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[self.pe:self.pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, nsections, _, _, _, opt_size, _ = struct.unpack_from("<HHIIIHH", data, self.pe + 4)
        self.opt = self.pe + 24
        magic = struct.unpack_from("<H", data, self.opt)[0]
        self.pe32plus = magic == 0x20B
        self.checksum_at = self.opt + 64
        self.size_of_headers = struct.unpack_from("<I", data, self.opt + 60)[0]
        self.entry = struct.unpack_from("<I", data, self.opt + 16)[0]
        dirs = self.opt + (112 if self.pe32plus else 96)
        ndirs = struct.unpack_from("<I", data, dirs - 4)[0]
        self.directories = [struct.unpack_from("<II", data, dirs + 8 * i) for i in range(ndirs)]
        self.sections = []
        table = self.opt + opt_size
        for i in range(nsections):
            name, vsize, rva, raw_size, raw_at, _, _, _, _, flags = struct.unpack_from("<8sIIIIIIHHI", data,
                                                                                     table + 40 * i)
            self.sections.append(dict(name=name.rstrip(b"\0").decode("ascii", "replace"), vsize=vsize, rva=rva,
                                      raw_size=raw_size, raw_at=raw_at, flags=flags))

    def checksum(self):
        return struct.unpack_from("<I", self.data, self.checksum_at)[0]

    def section_of_file_offset(self, offset):
        for s in self.sections:
            if s["raw_at"] <= offset < s["raw_at"] + min(s["raw_size"], s["vsize"]):
                return s
        return None

    def file_offset(self, rva):
        for s in self.sections:
            if s["rva"] <= rva < s["rva"] + max(s["vsize"], s["raw_size"]):
                return s["raw_at"] + rva - s["rva"]
        raise ValueError("address 0x%x lies in no section" % rva)

    def c_string(self, rva):
        at = self.file_offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("ascii", "replace")

    def imported_dlls(self):
        rva, size = self.directories[1]
        if rva == 0 or size == 0:
            return []
        names, at = [], self.file_offset(rva)
        while True:
            lookup, _, _, name_rva, iat = struct.unpack_from("<IIIII", self.data, at)
            if name_rva == 0 and iat == 0 and lookup == 0:
                return names
            names.append(self.c_string(name_rva))
            at += 20


def check(arch, image, faults, budget=None):
    data = image.data
    if budget is not None and len(data) > budget:
        faults.append("the image is %d bytes, past its budget of %d" % (len(data), budget))
    for s in image.sections:
        if s["name"] not in SECTIONS:
            faults.append("the image holds a section %s, which the layout does not place" % s["name"])
        elif (s["name"] in ZEROED_SECTIONS or s["flags"] & SCN_CNT_UNINITIALIZED_DATA) and s["raw_size"] != 0:
            faults.append("the zeroed section %s takes %d bytes of the file" % (s["name"], s["raw_size"]))
    if image.machine != MACHINES[arch]:
        faults.append("machine 0x%04x is not %s" % (image.machine, arch))
    if image.checksum() != 0:
        faults.append("header checksum is 0x%08x, not 0" % image.checksum())
    if len(image.directories) > 4 and image.directories[4] != (0, 0):
        faults.append("the image carries a signature (certificate table)")
    if len(image.directories) > 9 and image.directories[9] != (0, 0):
        faults.append("the image has a TLS directory: something runs before the entry point")

    # The whole block must be file-backed initialised data that the program loads.
    for name, at, size in (("title field", TITLE_OFFSET, FIELD_TEXT + 1), ("name field", NAME_OFFSET, FIELD_TEXT + 1),
                           ("part count", COUNT_OFFSET, 4), ("check block", CHECK_OFFSET, CHECK_SIZE),
                           ("name block", NAME_BLOCK_OFFSET, NAME_BLOCK_SIZE)):
        first, last = image.section_of_file_offset(at), image.section_of_file_offset(at + size - 1)
        if first is None or first is not last:
            faults.append("%s at %d lies outside a section's file-backed data" % (name, at))
            continue
        wanted = SCN_CNT_INITIALIZED_DATA | SCN_MEM_READ
        if first["flags"] & wanted != wanted or first["flags"] & SCN_MEM_DISCARDABLE:
            faults.append("%s at %d is in %s, which is not loaded initialised data" % (name, at, first["name"]))
    data_section = image.section_of_file_offset(TITLE_OFFSET)
    if data_section is not None and (data_section["name"] != ".data" or data_section["raw_at"] != DATA_FILE_OFFSET):
        faults.append("the block is in %s at file offset 0x%x, not in .data at 0x%x" %
                      (data_section["name"], data_section["raw_at"], DATA_FILE_OFFSET))

    expected = [
        ("title field", TITLE_OFFSET, b"B" * FIELD_TEXT + b"\0"),
        ("name field", NAME_OFFSET, b"d" * FIELD_TEXT + b"\0"),
        ("part count", COUNT_OFFSET, b"\xff" * 4),
        ("check block", CHECK_OFFSET, b"\0" * CHECK_SIZE),
        ("name block", NAME_BLOCK_OFFSET, b"\0" * NAME_BLOCK_SIZE),
    ]
    for name, at, content in expected:
        if data[at:at + len(content)] != content:
            faults.append("%s at %d does not hold its template bytes" % (name, at))

    dlls = image.imported_dlls()
    if not dlls:
        faults.append("the import directory is empty")
    for dll in dlls:
        if dll.lower() not in SYSTEM_DLLS:
            faults.append("imports from %s, which does not ship with Windows" % dll)

    text = next((s for s in image.sections if s["name"] == ".text"), None)
    if text is None or not text["rva"] <= image.entry < text["rva"] + text["vsize"]:
        faults.append("the entry point is not in .text")


def main(argv):
    zero = "--zero-checksum" in argv
    args = [a for a in argv if not a.startswith("--")]
    header = next((a.split("=", 1)[1] for a in argv if a.startswith("--header=")), None)
    budget = next((int(a.split("=", 1)[1]) for a in argv if a.startswith("--budget=")), None)
    if len(args) != 2 or args[0] not in MACHINES:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    arch, path = args
    if header:
        if read_constants_header(header) != (TITLE_OFFSET, NAME_OFFSET, COUNT_OFFSET, CHECK_OFFSET, CHECK_SIZE,
                                             NAME_BLOCK_OFFSET, NAME_BLOCK_SIZE):
            print("%s: the offsets in %s differ from this check's" % (path, header), file=sys.stderr)
            return 1
    data = bytearray(open(path, "rb").read())
    try:
        image = Image(data)
    except (ValueError, struct.error) as error:
        print("%s: %s" % (path, error), file=sys.stderr)
        return 1
    if zero and image.checksum() != 0:
        # ld always writes a checksum; the writer patches the image afterwards, so it must stay 0.
        struct.pack_into("<I", data, image.checksum_at, 0)
        with open(path, "r+b") as f:
            f.seek(image.checksum_at)
            f.write(b"\0\0\0\0")
    faults = []
    try:
        check(arch, image, faults, budget)
    except (ValueError, struct.error) as error:
        faults.append(str(error))
    for fault in faults:
        print("%s: %s" % (path, fault), file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
