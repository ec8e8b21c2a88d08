#!/usr/bin/env python3
"""The committed DGS objects and textures in resources/ are what the generator makes: it is run
into a scratch folder and every file it writes must equal the committed one byte for byte, with
no committed object or texture left that it does not write. Run with the source root as the
argument."""
import filecmp
import os
import subprocess
import sys
import tempfile


def main(root):
    resources = os.path.join(root, "resources")
    committed = {f for f in os.listdir(resources) if f.endswith((".obj", ".png"))}
    with tempfile.TemporaryDirectory() as out:
        generator = os.path.join(resources, "generator/build_resources.py")
        subprocess.run([sys.executable, "-B", generator, out], check=True)
        made = set(os.listdir(out))
        problems = [f"{name}: not committed" for name in sorted(made - committed)]
        problems += [f"{name}: not made by the generator" for name in sorted(committed - made)]
        problems += [f"{name}: differs from the generator's" for name in sorted(made & committed)
                     if not filecmp.cmp(os.path.join(out, name), os.path.join(resources, name),
                                        shallow=False)]
    for line in problems:
        print(line)
    if problems:
        sys.exit("resources/ is not what resources/generator/build_resources.py makes; run it")
    print(f"{len(made)} files as generated")


if __name__ == "__main__":
    main(sys.argv[1])
