#!/usr/bin/env python3
"""The DGS dataref list is written three times: in the plugin (src/ulvaron.cpp), in the object
tools (tools/obj8/dgs_datarefs.h) and in the object generator
(resources/generator/obj8_writer.py).
The plugin feeds its values in the order of its list and the 3D objects read them by name, so the
three must name the same datarefs in the same order. Run with the source root as the argument."""
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__


def initializer_names(path, array):
    """The string literals of the brace initializer of `array` in the C++ file at `path`."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = re.search(r"\b" + re.escape(array) + r"\b[^=;]*=\s*\{(.*?)\};", text, re.S)
    if not found:
        sys.exit(f"{path}: no initializer of {array}")
    return re.findall(r'"([^"\\]*)"', found.group(1))


def main(root):
    sys.path.insert(0, os.path.join(root, "resources/generator"))
    import obj8_writer

    lists = {
        "src/ulvaron.cpp": initializer_names(os.path.join(root, "src/ulvaron.cpp"), "dgs_dlist_dr"),
        "tools/obj8/dgs_datarefs.h":
            initializer_names(os.path.join(root, "tools/obj8/dgs_datarefs.h"), "kDgsDatarefs"),
        "resources/generator/obj8_writer.py":
            [obj8_writer.PREFIX + name for name in obj8_writer.DATAREFS],
    }
    plugin = lists["src/ulvaron.cpp"]
    failed = not plugin
    for where, names in lists.items():
        if names != plugin:
            failed = True
        print(f"{where}: {', '.join(names) if names else '(none)'}")
    if failed:
        sys.exit("the DGS dataref lists differ")


if __name__ == "__main__":
    main(sys.argv[1])
