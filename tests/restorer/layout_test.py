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


def run_check(arch, path):
    return subprocess.run([sys.executable, CHECK, arch, path], capture_output=True, text=True)


def checksum_offset(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    return pe + 24 + 64


def rename_import(data):
    at = data.find(b"GDI32")
    data[at:at + 5] = b"GDX32"


def damage_cases():
    return {
        "title placeholder": lambda d: d.__setitem__(6221 + 100, ord("C")),
        "title NUL": lambda d: d.__setitem__(6733, ord("B")),
        "name placeholder": lambda d: d.__setitem__(7084, ord("x")),
        "name NUL": lambda d: d.__setitem__(7596, 1),
        "part count": lambda d: d.__setitem__(7600, 0),
        "checksum": lambda d: d.__setitem__(checksum_offset(d), 0x5A),
        "foreign import": rename_import,
        "block shifted": lambda d: d.__setitem__(slice(6221, 7601), d[6222:7602]),
    }


class LayoutTest(unittest.TestCase):
    def test_built_images_pass(self):
        for arch, path in IMAGES.items():
            with self.subTest(arch=arch):
                self.assertTrue(os.path.exists(path), path + " was not built")
                result = run_check(arch, path)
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

    def test_wrong_architecture_fails(self):
        self.assertNotEqual(run_check("x86_64", IMAGES["i686"]).returncode, 0)


if __name__ == "__main__":
    unittest.main()
