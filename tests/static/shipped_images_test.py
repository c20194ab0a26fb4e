#!/usr/bin/env python3
"""Checks the shipped images as Windows would load them, for both architectures:

- each program imports only libraries that Windows always takes from its own folder, never from the program's
  (the common controls only through the manifest's side-by-side dependency, which names them in the system's store);
- each restorer holds the patch block's three fields, the check block and the name block at their fixed file
  offsets, in its loaded initialised data, with the template's bytes (placeholders, and zeros in the check and
  name blocks);
- the splitter and its console program (FragmoXL.com) carry, as resource FILE / RECUPERADOR_BASE / language
  3082, exactly the restorer template built for their own architecture;
- the splitter is a window program and FragmoXL.com a console one, so that a console waits for it;
- both programs carry a manifest that asks for no elevation, and the splitter names its product;
- both programs' manifests declare per-monitor DPI awareness (v2, then v1) with the older systems' true/pm;
- the restorer carries its icon drawn at each display scale (its banner is drawn in code);
- the 32-bit splitter stays within its budget of 600,000 bytes; the sizes of the programs and of the splitter's
  pictures are printed.

usage: shipped_images_test.py REPO_ROOT
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(sys.argv[1], "cmake"))
from restorer_layout import Image  # noqa: E402
from restorer_layout import NAME_BLOCK_OFFSET, NAME_BLOCK_SIZE  # noqa: E402
from restorer_layout import check as check_restorer_layout  # noqa: E402

# The libraries Windows always loads from its own folder (its known DLLs), whatever lies beside the program.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comdlg32.dll", "shell32.dll", "ole32.dll", "oleaut32.dll",
               "msvcrt.dll", "advapi32.dll"}
SIDE_BY_SIDE = b"Microsoft.Windows.Common-Controls"
MACHINES = {"win32": 0x014C, "win64": 0x8664}
LAYOUT_ARCHES = {"win32": "i686", "win64": "x86_64"}
RT_MANIFEST = 24
RT_GROUP_ICON = 14
RT_VERSION = 16
RESOURCE_DIRECTORY = 2
RT_BITMAP = 2
# The splitter that ships, at most this many bytes (the 64-bit build runs the tests and has no budget).
SPLITTER_BUDGETS = {"win32": 600_000}
SUBSYSTEMS = {"FragmoXL.exe": 2, "FragmoXL.com": 3, "restorer.exe": 2}  # the window's, the console's


class Resources:
    """The resource tree of an image: {(type, name, language): bytes}, names as ints or upper-case strings."""

    def __init__(self, image):
        self.image = image
        rva, _ = image.directories[RESOURCE_DIRECTORY]
        self.base = image.file_offset(rva)
        self.entries = {}
        self._walk(0, ())

    def _name(self, raw):
        if raw & 0x80000000:
            at = self.base + (raw & 0x7FFFFFFF)
            length = int.from_bytes(self.image.data[at:at + 2], "little")
            return self.image.data[at + 2:at + 2 + 2 * length].decode("utf-16-le").upper()
        return raw

    def _walk(self, offset, path):
        data = self.image.data
        at = self.base + offset
        named = int.from_bytes(data[at + 12:at + 14], "little")
        ids = int.from_bytes(data[at + 14:at + 16], "little")
        for i in range(named + ids):
            entry = at + 16 + 8 * i
            name = int.from_bytes(data[entry:entry + 4], "little")
            target = int.from_bytes(data[entry + 4:entry + 8], "little")
            key = path + (self._name(name),)
            if target & 0x80000000:
                self._walk(target & 0x7FFFFFFF, key)
            else:
                leaf = self.base + target
                rva = int.from_bytes(data[leaf:leaf + 4], "little")
                size = int.from_bytes(data[leaf + 4:leaf + 8], "little")
                start = self.image.file_offset(rva)
                self.entries[key] = data[start:start + size]

    def of_type(self, kind):
        return [value for (t, _, _), value in self.entries.items() if t == kind]


def restorer_scale_faults(resources):
    """What keeps the restorer's icon from showing sharp at 100, 125, 150 and 200 %."""
    faults = []
    groups = [data for (kind, name, _), data in resources.entries.items()
              if kind == RT_GROUP_ICON and name == "MAINICON"]
    sizes = set()
    for group in groups:
        count = struct.unpack_from("<H", group, 4)[0]
        sizes |= {group[6 + 14 * i] for i in range(count)}
    expected_sizes = {base * percent // 100 for base in (16, 32) for percent in (100, 125, 150, 200)}
    if sizes != expected_sizes:
        faults.append(f"MAINICON holds {sorted(sizes)}, not {sorted(expected_sizes)}")
    return faults


def dpi_awareness_faults(manifest):
    """What keeps a manifest from declaring per-monitor awareness v2 with its fallbacks, where Windows reads it."""
    import xml.etree.ElementTree as ET
    try:
        root = ET.fromstring(manifest)
    except ET.ParseError as error:
        return [f"manifest is not XML: {error}"]
    settings = "{urn:schemas-microsoft-com:asm.v3}"
    path = f"{settings}application/{settings}windowsSettings/"
    aware = root.find(path + "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware")
    awareness = root.find(path + "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness")
    faults = []
    if aware is None or (aware.text or "").strip().lower() != "true/pm":
        faults.append("no dpiAware true/pm")
    modes = [m.strip().lower() for m in (awareness.text or "").split(",")] if awareness is not None else []
    if modes[:2] != ["permonitorv2", "permonitor"]:
        faults.append(f"dpiAwareness is {modes}, not PerMonitorV2 then PerMonitor")
    return faults


def check(root, arch, faults):
    def load(name):
        path = os.path.join(root, "dist", arch, name)
        return Image(open(path, "rb").read())

    splitter, console, restorer = load("FragmoXL.exe"), load("FragmoXL.com"), load("restorer.exe")
    # Every byte of the restorer travels with each set of parts, and the splitter carries it.
    print(f"{arch}: FragmoXL.exe {len(splitter.data):,} bytes, FragmoXL.com {len(console.data):,} bytes, "
          f"restorer.exe {len(restorer.data):,} bytes")
    for label, image in (("FragmoXL.exe", splitter), ("FragmoXL.com", console), ("restorer.exe", restorer)):
        subsystem = struct.unpack_from("<H", image.data, image.opt + 68)[0]
        if subsystem != SUBSYSTEMS[label]:
            faults.append(f"{arch}/{label}: subsystem {subsystem}, not {SUBSYSTEMS[label]}")
        if image.machine != MACHINES[arch]:
            faults.append(f"{arch}/{label}: machine {image.machine:#x}")
        manifests = Resources(image).of_type(RT_MANIFEST)
        allowed = SYSTEM_DLLS | ({"comctl32.dll"} if any(SIDE_BY_SIDE in m for m in manifests) else set())
        foreign = {dll.lower() for dll in image.imported_dlls()} - allowed
        if foreign:
            faults.append(f"{arch}/{label}: imports from {sorted(foreign)}, which Windows looks for beside it first")
        if not manifests or not all(b'level="asInvoker"' in m for m in manifests):
            faults.append(f"{arch}/{label}: no manifest asking for asInvoker")
        for manifest in manifests:
            faults.extend(f"{arch}/{label}: {fault}" for fault in dpi_awareness_faults(manifest))

    layout_faults = []
    check_restorer_layout(LAYOUT_ARCHES[arch], restorer, layout_faults)
    # Stated here too, so this check stands on its own: the name block of the template is all zeros.
    if restorer.data[NAME_BLOCK_OFFSET:NAME_BLOCK_OFFSET + NAME_BLOCK_SIZE] != b"\0" * NAME_BLOCK_SIZE:
        layout_faults.append(f"name block at {NAME_BLOCK_OFFSET} is not all zeros")
    faults.extend(f"{arch}/restorer.exe: {fault}" for fault in layout_faults)
    faults.extend(f"{arch}/restorer.exe: {fault}" for fault in restorer_scale_faults(Resources(restorer)))

    pictures = Resources(splitter)
    sizes = {"bitmaps": sum(len(v) for v in pictures.of_type(RT_BITMAP)),
             "JPEG": sum(len(v) for v in pictures.of_type("JPEG"))}
    print(f"{arch}: FragmoXL.exe's pictures: " + ", ".join(f"{k} {v:,} bytes" for k, v in sizes.items()))
    budget = SPLITTER_BUDGETS.get(arch)
    if budget is not None:
        print(f"{arch}: FragmoXL.exe {len(splitter.data):,} bytes of its budget of {budget:,}")
    if budget is not None and len(splitter.data) > budget:
        faults.append(f"{arch}/FragmoXL.exe: {len(splitter.data):,} bytes, past its budget of {budget:,}")

    for label, image in (("FragmoXL.exe", splitter), ("FragmoXL.com", console)):
        resources = Resources(image)
        template = resources.entries.get(("FILE", "RECUPERADOR_BASE", 3082))
        if template is None:
            faults.append(f"{arch}/{label}: no FILE/RECUPERADOR_BASE/3082 resource")
        elif template != restorer.data:
            faults.append(f"{arch}/{label}: the embedded template is not dist/{arch}/restorer.exe")
        if not any("Fragmo XL".encode("utf-16-le") in v for v in resources.of_type(RT_VERSION)):
            faults.append(f"{arch}/{label}: version information does not name the product")


def main():
    faults = []
    for arch in MACHINES:
        check(sys.argv[1], arch, faults)
    for fault in faults:
        print("FAULT:", fault)
    print(f"{0 if faults else 1} passed, {1 if faults else 0} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
