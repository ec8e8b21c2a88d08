#!/usr/bin/env python3
"""Checks a universal macOS plugin binary with LLVM's tools, as the simulator's Mac needs it.

    tools/mac-check.py --llvm LLVM_BIN_DIR [--min-os 11.0] Ulvaron.xpl...

For each binary: slices for x86_64 and arm64 and no other; each slice a bundle for macOS no
newer than --min-os that exports the five entry points and XPCreateListBox alone; every
undefined symbol either an API function of the simulator ("XP...", looked up at load) or
bound to the system's libraries (libSystem, libc++), which are all it loads; the arm64 slice
signed ad hoc, its page hashes matching the file. Prints what it found; exits 1 on a fault.
"""
import argparse
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile

ARCHS = ["x86_64", "arm64"]
EXPORTS = sorted(["XPluginStart", "XPluginStop", "XPluginEnable", "XPluginDisable",
                  "XPluginReceiveMessage", "XPCreateListBox"])
SYSTEM_LIBRARIES = {"libSystem": "/usr/lib/libSystem.B.dylib", "libc++": "/usr/lib/libc++.1.dylib"}
MH_BUNDLE = 8
CSMAGIC_EMBEDDED_SIGNATURE = 0xFADE0CC0
CSMAGIC_CODEDIRECTORY = 0xFADE0C02
CS_ADHOC = 0x2
CS_HASHTYPE_SHA256 = 2


class Check:
    def __init__(self, llvm):
        self.llvm = llvm
        self.faults = []

    def tool(self, name, *args):
        result = subprocess.run([os.path.join(self.llvm, name), *args], capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError(f"{name} {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def fault(self, where, text):
        self.faults.append(f"{where}: {text}")


def load_commands(text):
    """The load commands of `llvm-otool -l` output, each a dict of its fields."""
    commands, current = [], None
    for line in text.splitlines():
        fields = line.split()
        if len(fields) >= 2 and fields[0] == "cmd":
            current = {"cmd": fields[1]}
            commands.append(current)
        elif current is not None and len(fields) >= 2:
            current.setdefault(fields[0], " ".join(fields[1:]))
    return commands


def signature_faults(data, offset, size):
    """What is wrong with the embedded ad hoc signature at data[offset:offset+size]; [] if valid."""
    blob = data[offset:offset + size]
    if len(blob) < 12:
        return ["the signature lies outside the file"]
    magic, _, count = struct.unpack(">III", blob[:12])
    if magic != CSMAGIC_EMBEDDED_SIGNATURE:
        return [f"no embedded signature (magic {magic:#x})"]
    for i in range(count):
        _, at = struct.unpack(">II", blob[12 + 8 * i:20 + 8 * i])
        if struct.unpack(">I", blob[at:at + 4])[0] != CSMAGIC_CODEDIRECTORY:
            continue
        (_, _, _, flags, hash_offset, _, _, code_slots, code_limit, hash_size, hash_type, _,
         page_shift) = struct.unpack(">IIIIIIIIIBBBB", blob[at:at + 40])
        faults = []
        if not flags & CS_ADHOC:
            faults.append(f"the code directory is not ad hoc (flags {flags:#x})")
        if hash_type != CS_HASHTYPE_SHA256 or hash_size != 32:
            faults.append(f"hash type {hash_type} of {hash_size} bytes, expected SHA-256")
            return faults
        if code_limit != offset:
            faults.append(f"the signature covers {code_limit} bytes, the code ends at {offset}")
        page = 1 << page_shift
        for slot in range(code_slots):
            stored = blob[at + hash_offset + 32 * slot:at + hash_offset + 32 * (slot + 1)]
            start = slot * page
            if hashlib.sha256(data[start:min(start + page, code_limit)]).digest() != stored:
                faults.append(f"page {slot} does not match its hash")
                break
        return faults
    return ["no code directory in the signature"]


def check_slice(check, binary, arch, path, min_os):
    where = f"{binary} [{arch}]"
    report = []

    header = check.tool("llvm-otool", "-h", path).split()
    # The header's last line: magic cputype cpusubtype caps filetype ncmds sizeofcmds flags.
    filetype = int(header[-4]) if len(header) >= 8 else -1
    if filetype != MH_BUNDLE:
        check.fault(where, f"file type {filetype}, expected a bundle ({MH_BUNDLE})")

    commands = load_commands(check.tool("llvm-otool", "-l", path))
    versions = [c for c in commands if c["cmd"] == "LC_BUILD_VERSION"]
    if not versions or versions[0].get("platform") != "macos":
        check.fault(where, "no LC_BUILD_VERSION for macOS")
    else:
        minos = versions[0].get("minos", "")
        report.append(f"macOS {minos}+")
        if tuple(map(int, minos.split("."))) > tuple(map(int, min_os.split("."))):
            check.fault(where, f"needs macOS {minos}, newer than {min_os}")

    dylibs = [c["name"].split(" (offset")[0] for c in commands
              if c["cmd"] in ("LC_LOAD_DYLIB", "LC_LOAD_WEAK_DYLIB", "LC_REEXPORT_DYLIB")]
    for dylib in dylibs:
        if dylib not in SYSTEM_LIBRARIES.values():
            check.fault(where, f"loads {dylib}, which is not the system's")
    report.append("loads " + ", ".join(dylibs))

    exports = sorted(line.split()[-1].removeprefix("_")
                     for line in check.tool("llvm-nm", "-gU", path).splitlines() if line.strip())
    if exports != EXPORTS:
        check.fault(where, f"exports {exports}, expected {EXPORTS}")

    api, system = [], []
    for line in check.tool("llvm-nm", "-m", "-u", path).splitlines():
        found = re.match(r"\s*\(undefined\) (?:weak )?external (\S+) \((.*)\)$", line)
        if not found:
            check.fault(where, f"an undefined symbol that cannot be read: '{line.strip()}'")
            continue
        name, source = found.groups()
        if source == "dynamically looked up":
            if re.match(r"_XP[A-Z]", name):
                api.append(name)
            else:
                check.fault(where, f"{name} is left to be looked up at load, but is no API function")
        elif source.startswith("from ") and source[5:] in SYSTEM_LIBRARIES:
            if name.startswith("_XP"):
                check.fault(where, f"{name} is bound to {source[5:]}, not looked up at load")
            system.append(name)
        else:
            check.fault(where, f"{name} comes {source}, not from the system's libraries")
    report.append(f"exports {' '.join(exports)}")
    report.append(f"{len(api)} API functions looked up at load, {len(system)} symbols from the system")

    signatures = [c for c in commands if c["cmd"] == "LC_CODE_SIGNATURE"]
    if signatures:
        with open(path, "rb") as f:
            data = f.read()
        offset, size = int(signatures[0]["dataoff"]), int(signatures[0]["datasize"])
        faults = signature_faults(data, offset, size)
        for text in faults:
            check.fault(where, text)
        if not faults:
            report.append("signed ad hoc, every page's hash matches")
    elif arch == "arm64":
        check.fault(where, "not signed: macOS does not run unsigned arm64 code")
    else:
        report.append("unsigned")
    print(f"{where}: " + "; ".join(report))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--llvm", required=True, help="the folder of LLVM's tools (llvm-config --bindir)")
    parser.add_argument("--min-os", default="11.0", help="the newest minimum macOS allowed")
    parser.add_argument("binaries", nargs="+")
    options = parser.parse_args()
    check = Check(options.llvm)
    with tempfile.TemporaryDirectory() as scratch:
        for binary in options.binaries:
            archs = check.tool("llvm-lipo", "-archs", binary).split()
            print(f"{binary}: {' '.join(archs)}")
            if sorted(archs) != sorted(ARCHS):
                check.fault(binary, f"architectures {archs}, expected {ARCHS}")
            for arch in archs:
                path = os.path.join(scratch, f"{len(os.listdir(scratch))}.{arch}")
                check.tool("llvm-lipo", binary, "-thin", arch, "-output", path)
                check_slice(check, binary, arch, path, options.min_os)
    for text in check.faults:
        print(f"FAULT {text}", file=sys.stderr)
    return 1 if check.faults else 0


if __name__ == "__main__":
    sys.exit(main())
