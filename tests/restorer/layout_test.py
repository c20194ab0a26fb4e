#!/usr/bin/env python3
"""The restorer layout check accepts both built images and refuses each kind of damage to a copy of them."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
CHECK = os.path.join(ROOT, "cmake", "restorer_layout.py")
IMAGES = {"i686": os.path.join(ROOT, "dist", "win32", "restorer.exe"),
          "x86_64": os.path.join(ROOT, "dist", "win64", "restorer.exe")}


HEADER = os.path.join(ROOT, "src", "common", "RestorerImage.h")


def run_check(arch, path, *options):
    return subprocess.run([sys.executable, CHECK, *options, arch, path], capture_output=True, text=True)


def checksum_offset(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    return pe + 24 + 64


def rename_import(data):
    at = data.find(b"GDI32")
    data[at:at + 5] = b"GDX32"


def rename_section(data, old, new):
    """Renames a section in the section table, as the linker names one that its script does not place."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    count, optional = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
    for i in range(count):
        at = pe + 24 + optional + 40 * i
        if data[at:at + 8].rstrip(b"\0") == old:
            data[at:at + 8] = new.ljust(8, b"\0")
            return


def give_bss_file_bytes(data):
    """The zeroed section given bytes of the file, as zeroed buffers that land in initialised data would be."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    count, optional = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
    for i in range(count):
        at = pe + 24 + optional + 40 * i
        if data[at:at + 8].rstrip(b"\0") == b".bss":
            struct.pack_into("<II", data, at + 16, 0x200, struct.unpack_from("<I", data, at + 20)[0] or 0x400)
            return


def damage_cases():
    return {
        "title placeholder": lambda d: d.__setitem__(6221 + 100, ord("C")),
        "title NUL": lambda d: d.__setitem__(6733, ord("B")),
        "name placeholder": lambda d: d.__setitem__(7084, ord("x")),
        "name NUL": lambda d: d.__setitem__(7596, 1),
        "part count": lambda d: d.__setitem__(7600, 0),
        "check block start": lambda d: d.__setitem__(7608, ord("F")),
        "check block end": lambda d: d.__setitem__(7639, 1),
        "name block start": lambda d: d.__setitem__(7640, ord("F")),
        "name block end": lambda d: d.__setitem__(7640 + 527, 1),
        "checksum": lambda d: d.__setitem__(checksum_offset(d), 0x5A),
        "foreign import": rename_import,
        "block shifted": lambda d: d.__setitem__(slice(6221, 7601), d[6222:7602]),
        "section the script does not place": lambda d: rename_section(d, b".rsrc", b".bss.b"),
        "zeroed section in the file": give_bss_file_bytes,
    }


class LayoutTest(unittest.TestCase):
    def test_built_images_pass(self):
        for arch, path in IMAGES.items():
            with self.subTest(arch=arch):
                self.assertTrue(os.path.exists(path), path + " was not built")
                result = run_check(arch, path, "--header=" + HEADER)
                self.assertEqual(result.returncode, 0, result.stderr)

    def test_damaged_copies_fail(self):
        with tempfile.TemporaryDirectory() as folder:
            for arch, path in IMAGES.items():
                for name, damage in damage_cases().items():
                    with self.subTest(arch=arch, damage=name):
                        copy = os.path.join(folder, "restorer.exe")
                        shutil.copyfile(path, copy)
                        data = bytearray(open(copy, "rb").read())
                        damage(data)
                        open(copy, "wb").write(data)
                        result = run_check(arch, copy)
                        self.assertNotEqual(result.returncode, 0, name + " went unnoticed")

    def test_header_that_moved_an_offset_fails(self):
        original = open(HEADER, encoding="utf-8").read()
        moves = {"check block": ("kCheckBlockOffset = 7608", "kCheckBlockOffset = 7616"),
                 "check block size": ("kCheckBlockSize = 32", "kCheckBlockSize = 40"),
                 "name block": ("kNameBlockOffset = 7640", "kNameBlockOffset = 7648"),
                 "name block size": ("kNameUnits = 255", "kNameUnits = 260"),
                 "name field": ("kNameFieldOffset = 7084", "kNameFieldOffset = 7085")}
        with tempfile.TemporaryDirectory() as folder:
            for name, (old, new) in moves.items():
                with self.subTest(moved=name):
                    self.assertIn(old, original)
                    header = os.path.join(folder, "RestorerImage.h")
                    open(header, "w", encoding="utf-8").write(original.replace(old, new))
                    result = run_check("x86_64", IMAGES["x86_64"], "--header=" + header)
                    self.assertNotEqual(result.returncode, 0, name + " moved unnoticed")

    def test_image_past_its_budget_fails(self):
        for arch, path in IMAGES.items():
            with self.subTest(arch=arch):
                size = os.path.getsize(path)
                self.assertEqual(run_check(arch, path, "--budget=%d" % size).returncode, 0)
                result = run_check(arch, path, "--budget=%d" % (size - 1))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("budget", result.stderr)

    def test_wrong_architecture_fails(self):
        self.assertNotEqual(run_check("x86_64", IMAGES["i686"]).returncode, 0)


if __name__ == "__main__":
    unittest.main()
