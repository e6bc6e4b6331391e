#!/usr/bin/env python3
"""Every file or folder of the project that the guides name exists.

    check_paths.py SOURCE-FOLDER

The guides are README.md, CONTRIBUTING.md, docs/*.md and bench/README.md. What counts as a
path:
- a link's target, such as [the architecture](docs/architecture.md) or a picture, relative to the
  guide's own folder (web addresses and anchors within a page aside; the anchor after a file's
  name is left out);
- a span in backticks without blanks whose first part, up to the first "/", names a file or
  folder at the top of the project (`scripts/run.sh`, `tests/support/`, `CMakeLists.txt`),
  relative to the project's top. Build folders (build*/) are made, not kept, and do not count.
  `{a,b}` stands for either, `*` for any part of a name, as in a shell.
Code blocks between ``` lines are commands, not names, and are left out.

Prints each path that is missing, with its guide and line; the exit status is 1 if any is.
"""

import glob
import os
import pathlib
import re
import sys

LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
CODE = re.compile(r"`([^`\s]+)`")


def braces(text):
    """The texts that `{a,b}` in text stands for."""
    m = re.search(r"\{([^{}]*)\}", text)
    if not m:
        return [text]
    return [found for choice in m.group(1).split(",")
            for found in braces(text[:m.start()] + choice + text[m.end():])]


def exists(path):
    return any(glob.glob(str(p)) if "*" in str(p) else p.exists()
               for p in map(pathlib.Path, braces(str(path))))


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    guides = [root / "README.md", root / "CONTRIBUTING.md", root / "bench" / "README.md",
              *sorted((root / "docs").glob("*.md"))]
    top = {p.name for p in root.iterdir()
           if not p.name.startswith("build") and p.name not in (".git", ".cache")}
    missing = []
    for guide in guides:
        if not guide.exists():
            missing.append(f"{guide.relative_to(root)}: the guide itself is missing")
            continue
        in_code_block = False
        for number, line in enumerate(guide.read_text().splitlines(), 1):
            if line.lstrip().startswith("```"):
                in_code_block = not in_code_block
                continue
            if in_code_block:
                continue
            named = []
            for target in LINK.findall(line):
                if "://" in target or target.startswith(("#", "mailto:")):
                    continue
                named.append(pathlib.Path(os.path.normpath(guide.parent / target.split("#")[0])))
            for span in CODE.findall(line):
                if span.split("/")[0] in top:
                    named.append(root / span.rstrip("/"))
            for path in named:
                if not exists(path):
                    missing.append(f"{guide.relative_to(root)}:{number}: "
                                   f"{path.relative_to(root) if path.is_relative_to(root) else path}")
    for line in missing:
        print("missing:", line)
    print(f"{len(missing)} path(s) missing" if missing else "every path the guides name exists")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
