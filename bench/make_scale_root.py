#!/usr/bin/env python3
"""Builds a simulator root of X-Plane 12's size from real airport files, for the start benchmarks.

    make_scale_root.py DEST [--data DIR] [--global-mb 400] [--served 5000] [--packs 5000]

DEST (emptied first) gets:
  Global Scenery/Global Airports/Earth nav data/apt.dat
      every airport block of the real global file once, then real blocks replicated under new
      ids until about --served airports could be served and the file holds about --global-mb MB;
  Custom Scenery/<pack>/ for --packs packs, listed in Custom Scenery/scenery_packs.ini:
      one in ten an airport pack (the real packs of DIR among them) whose airports replace
      airports of the global file, some with the markers that make a pack ignored;
      the rest photo-tile packs: "Earth nav data/+DD+DDD/*.dsf" stubs and "terrain/", no apt.dat.

A replicated block is the real block with its id renamed in its header row ("1 ", "16 ",
"17 ") and in any "1302 icao_code " row, so that every airport of the root is unique; ids that
the plugin refuses (a digit, more than four characters) are renamed to ids it refuses too.
The output is the same for the same arguments (a fixed random seed). Where DIR (by default
../shared/data beside the project) is absent, the global file is the one that
"tools/install-deps.sh realdata" keeps in ${XDG_CACHE_HOME:-~/.cache}/ulvaron/, and there are no
real packs.
"""

import argparse
import gzip
import itertools
import os
import random
import re
import shutil
import string
import sys

HEADER = re.compile(rb"^(1[67]?[ \t]+\S+[ \t]+\S+[ \t]+\S+[ \t]+)(\S+)")
ICAO = b"1302 icao_code "


class Block:
    """One airport: its rows from its header up to the next header, line ends as read."""

    def __init__(self, data):
        self.data = data
        m = HEADER.match(data)
        self.id = m.group(2) if m else b""
        self.land = data.startswith(b"1 ")
        rows = data.split(b"\n")
        self.stands = sum(1 for r in rows if r.startswith(b"1300 "))
        tower = any(r.startswith(b"54 ") or r.startswith(b"1054 ") for r in rows)
        self.served = self.land and tower and self.stands > 0 and Acceptable(self.id)
        self.icao = [r[len(ICAO):].rstrip(b"\r")[:4] for r in rows if r.startswith(ICAO)]

    def Renamed(self, rename):
        """The block with every id it carries passed through `rename` (old id -> new id)."""
        m = HEADER.match(self.data)
        if not m:
            return self.data
        out = self.data[: m.start(2)] + rename(self.id) + self.data[m.end(2):]
        if not self.icao:
            return out
        lines = out.split(b"\n")
        for i, r in enumerate(lines):
            if r.startswith(ICAO):
                value = r[len(ICAO):]
                cr = b"\r" if value.endswith(b"\r") else b""
                lines[i] = ICAO + rename(value.rstrip(b"\r")[:4]) + cr  # the plugin keeps four
        return b"\n".join(lines)


def Acceptable(airport_id):
    return 0 < len(airport_id) <= 4 and not any(c in b"0123456789" for c in airport_id)


def ReadBlocks(data):
    """The airport blocks of one apt.dat file; the file's head and its "99" row are dropped."""
    blocks = []
    starts = [m.start() for m in re.finditer(rb"(?m)^1[67]?[ \t]", data)]
    for begin, end in zip(starts, starts[1:] + [len(data)]):
        chunk = data[begin:end]
        tail = re.search(rb"(?m)^99\s*\Z", chunk)
        if tail:
            chunk = chunk[: tail.start()]
        blocks.append(Block(chunk))
    return blocks


class Ids:
    """Fresh ids: four letters for airports the plugin may serve, an id with a digit for the rest."""

    def __init__(self, taken):
        self.taken = set(taken)
        letters = string.ascii_uppercase.encode()
        self.good = (bytes(t) for t in itertools.product(letters, repeat=4))
        self.bad = (b"9" + bytes(t) for t in itertools.product(letters, repeat=4))

    def Fresh(self, like):
        source = self.good if Acceptable(like) else self.bad
        for candidate in source:
            if candidate not in self.taken:
                self.taken.add(candidate)
                return candidate
        sys.exit("make_scale_root: ran out of ids")

    def Renamer(self):
        """A rename function for one copy of a block: each old id gets one new id."""
        mapping = {}

        def rename(old):
            if old not in mapping:
                mapping[old] = self.Fresh(old)
            return mapping[old]

        return rename


def WriteAptDat(path, version, blocks):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"I\r\n" + version + b" Version - generated scale root\r\n\r\n")
        for b in blocks:
            f.write(b)
        f.write(b"99\r\n")


def Tile(rng):
    lat, lon = rng.randrange(-60, 75), rng.randrange(-180, 180)
    name = "%+03d%+04d" % (lat, lon)
    folder = "%+03d%+04d" % (lat - lat % 10, lon - lon % 10)
    return folder, name


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("dest")
    ap.add_argument("--data", default=os.path.join(here, "..", "..", "shared", "data"))
    ap.add_argument("--global-mb", type=float, default=400)
    ap.add_argument("--served", type=int, default=5000)
    ap.add_argument("--packs", type=int, default=5000)
    args = ap.parse_args()
    rng = random.Random(16)

    # The real data folder, else the global file that "tools/install-deps.sh realdata" keeps in
    # the cache, without packs.
    global_file = os.path.join(args.data, "global", "apt.dat.gz")
    packs_dir = os.path.join(args.data, "packs")
    if not os.path.exists(global_file):
        cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
        global_file = os.path.join(cache, "ulvaron", "apt.dat.gz")
        if not os.path.exists(global_file):
            sys.exit("make_scale_root.py: no real global airports file, neither in %s nor in %s;"
                     " tools/install-deps.sh realdata fetches it" % (args.data, global_file))
        print("%s: the real packs are not here, only the global file %s" % (args.data, global_file))
    with gzip.open(global_file, "rb") as f:
        global_blocks = ReadBlocks(f.read())
    pack_dirs = sorted(os.listdir(packs_dir)) if os.path.isdir(packs_dir) else []
    pack_blocks = []
    for p in pack_dirs:
        with open(os.path.join(args.data, "packs", p, "Earth nav data", "apt.dat"), "rb") as f:
            pack_blocks += ReadBlocks(f.read())

    ids = Ids(b.id for b in global_blocks + pack_blocks)
    for b in global_blocks + pack_blocks:
        ids.taken.update(b.icao)
    served_global = [b for b in global_blocks if b.served]
    served_packs = [b for b in pack_blocks if b.served] or served_global
    plain = [b for b in global_blocks if not b.served]

    # The global file: the real blocks once, served replicas (nine in ten from the global
    # file's own small fields, one in ten from the packs' large airports), then replicas of
    # the rest up to the size.
    out = [b.data for b in global_blocks]
    size = sum(len(d) for d in out)
    served_ids = [b.id for b in served_global]
    stands = sum(b.stands for b in served_global)
    while len(served_ids) < args.served:
        b = rng.choice(served_packs if rng.random() < 0.1 else served_global)
        rename = ids.Renamer()
        out.append(b.Renamed(rename))
        served_ids.append(rename(b.icao[-1] if b.icao else b.id))  # the id the table will hold
        stands += b.stands
        size += len(out[-1])
    target = int(args.global_mb * 1e6)
    while size < target:
        b = rng.choice(plain)
        out.append(b.Renamed(ids.Renamer()))
        size += len(out[-1])
    rng.shuffle(out)

    if os.path.exists(args.dest):
        shutil.rmtree(args.dest)
    WriteAptDat(os.path.join(args.dest, "Global Scenery", "Global Airports", "Earth nav data", "apt.dat"),
                b"1200", out)
    del out

    # The packs. The real packs come first, as they are, then generated airport packs, each
    # holding one to three served airports under ids of the global file.
    scenery = os.path.join(args.dest, "Custom Scenery")
    lines = []
    n_airport_packs = args.packs // 10
    for p in pack_dirs[:n_airport_packs]:
        shutil.copytree(os.path.join(args.data, "packs", p), os.path.join(scenery, p))
        lines.append(p)
    if "rus-aptdat" in lines:  # ignored, as in the small root of the real data
        open(os.path.join(scenery, "rus-aptdat", "no_ulvaron.txt"), "w").close()
    replaced = rng.sample(served_ids, 3 * n_airport_packs)
    for i in range(len(lines), n_airport_packs):
        name = "Airport_%04d" % i
        blocks = []
        for _ in range(rng.randint(1, 3)):
            b = rng.choice(served_packs if rng.random() < 0.3 else served_global)
            new_id = replaced.pop()
            blocks.append(b.Renamed(lambda old, new_id=new_id: new_id))
        WriteAptDat(os.path.join(scenery, name, "Earth nav data", "apt.dat"), b"1100", blocks)
        marker = rng.random()
        if marker < 0.05:
            open(os.path.join(scenery, name, "sam.xml"), "w").close()
        elif marker < 0.08:
            open(os.path.join(scenery, name, "sam.xml"), "w").close()
            open(os.path.join(scenery, name, "use_ulvaron.txt"), "w").close()
        elif marker < 0.10:
            open(os.path.join(scenery, name, "no_ulvaron"), "w").close()
        lines.append(name)
    lines.append(None)  # the global airports
    tiles = set()
    while len(tiles) < args.packs - n_airport_packs:
        tiles.add(Tile(rng))
    for folder, tile in sorted(tiles):
        name = "zOrtho4XP_" + tile
        tile_dir = os.path.join(scenery, name, "Earth nav data", folder)
        os.makedirs(tile_dir)
        with open(os.path.join(tile_dir, tile + ".dsf"), "wb") as f:
            f.write(b"XPLNEDSF\x01\x00\x00\x00")
        os.makedirs(os.path.join(scenery, name, "terrain"))
        with open(os.path.join(scenery, name, "terrain", tile + "_1.ter"), "w") as f:
            f.write("A\n800\nTERRAIN\n")
        lines.append(name)
    with open(os.path.join(scenery, "scenery_packs.ini"), "w", newline="\n") as f:
        f.write("I\n1000 Version\nSCENERY\n\n")
        for name in lines:
            f.write("SCENERY_PACK *GLOBAL_AIRPORTS*\n" if name is None else "SCENERY_PACK Custom Scenery/%s/\n" % name)

    print("%s: global file %.1f MB, %d airports that can be served (%d stands), %d packs (%d with airports)"
          % (args.dest, size / 1e6, len(served_ids), stands, len(lines) - 1, n_airport_packs))


if __name__ == "__main__":
    main()
