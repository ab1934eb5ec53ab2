"""Writes a Debian package's changelog.gz from CHANGELOG.md: one entry for
each released version, newest first, from the one for the package's version
on (a package cannot name a release that comes after it). Unreleased entries
stay out: they belong to no version yet.

    debian_changelog.py CHANGELOG.md VERSION PACKAGE "NAME <ADDRESS>" OUTPUT
"""

import datetime
import email.utils
import gzip
import re
import sys
import textwrap

HEADING = re.compile(r"^## (\S+) - (\d{4}-\d{2}-\d{2})\s*$")


def releases(text):
    """(version, date, [item, ...]) for each released version; an item is a
    bullet, its continuation lines joined, under its ### heading."""
    found, item, kind = [], None, ""
    for line in text.splitlines():
        heading = HEADING.match(line)
        if heading:
            found.append((heading[1], heading[2], []))
            kind = ""
        elif line.startswith("## "):  # Unreleased
            found.append((None, None, []))
        elif not found:
            continue
        elif line.startswith("### "):
            kind = line[4:].strip()
        elif line.startswith("- "):
            item = [f"{kind}: " if kind else "", line[2:].strip()]
            found[-1][2].append(item)
        elif line.startswith("  ") and item is not None and found[-1][2] and found[-1][2][-1] is item:
            item.append(" " + line.strip())
        elif line.strip():
            item = None
            found[-1][2].append(["", line.strip()])
    return [(v, d, ["".join(i).replace("`", "") for i in items]) for v, d, items in found if v]


def entry(package, version, date, items, maintainer):
    day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(hour=12, tzinfo=datetime.timezone.utc)
    lines = [f"{package} ({version}) stable; urgency=medium", ""]
    for item in items or ["Release " + version + "."]:
        lines += textwrap.wrap(item, 78, initial_indent="  * ", subsequent_indent="    ")
    lines += ["", f" -- {maintainer}  {email.utils.format_datetime(day)}", ""]
    return "\n".join(lines)


def main(changelog, version, package, maintainer, output):
    with open(changelog, encoding="utf-8") as f:
        found = releases(f.read())
    versions = [v for v, _, _ in found]
    if version not in versions:
        sys.exit(f"{changelog} has no section for version {version} (## {version} - YYYY-MM-DD)")
    text = "\n".join(entry(package, v, d, items, maintainer) for v, d, items in found[versions.index(version):])
    # No name and no time in the gzip header, so that the same text gives the same file.
    with open(output, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0, compresslevel=9) as f:
        f.write(text.encode("utf-8"))


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
