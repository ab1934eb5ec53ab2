#!/usr/bin/env python3
"""Runs the command blocks of the README and of docs/ as a newcomer pastes them.

A block fenced as ```console is run: each line starting with "$ " is a command (a line ending in "\\"
goes on), the lines after it up to the next command are what it prints (standard output and error
together). A line "..." stands for any number of lines, and "..." within a line for any text, so a
block can show the stable part of an output. A block preceded by <!-- output varies --> is run without
comparing its output; one preceded by <!-- needs: PROGRAM... --> is left out (and said so) where one of
those programs is not on the path.

Any other block that holds "$ " commands must say why it is not run here, with
<!-- not run here: REASON --> on a line of its own before it; an unmarked one fails the test, so no
block is silently left out.

The blocks of one page run in order in one bash, in a fresh folder that holds links to the source
tree's top-level entries and build/release (and build/sanitize) leading to the build under test, so
relative paths work as they do in a clone and files the commands write land in the fresh folder; the
build's programs are on PATH, as the README's first block puts them. Where namespaces are allowed the page runs in namespaces of its own: a loopback of its own (a broker on
port 1883 meets no other test's), a /tmp of its own and a process tree that ends with it.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

FENCE = re.compile(r"^```(\S*)\s*$")
NOT_RUN = re.compile(r"^<!-- not run here: .+ -->$")
VARIES = "<!-- output varies -->"
NEEDS = re.compile(r"^<!-- needs: (.+) -->$")
PAGE_SECONDS = 120  # for all the commands of one page


class Block:
    def __init__(self, page, line, commands, compare, needs):
        self.page, self.line, self.commands, self.compare, self.needs = page, line, commands, compare, needs


def marks_before(lines, start):
    """The <!-- ... --> lines just before line start (blank lines between them allowed)."""
    marks = []
    for j in range(start - 1, -1, -1):
        line = lines[j].strip()
        if not line:
            continue
        if not (line.startswith("<!--") and line.endswith("-->")):
            break
        marks.append(line)
    return marks


def blocks_of(page, text, problems):
    """The console blocks of a page, as Blocks; what is wrong with the page's marking goes to problems."""
    lines = text.split("\n")
    found = []
    i = 0
    while i < len(lines):
        match = FENCE.match(lines[i])
        if not match:
            i += 1
            continue
        language = match.group(1)
        start = i
        i += 1
        body = []
        while i < len(lines) and not lines[i].startswith("```"):
            body.append(lines[i])
            i += 1
        i += 1
        marks = marks_before(lines, start)
        if language != "console":
            if any(line.startswith("$ ") for line in body) and not any(NOT_RUN.match(m) for m in marks):
                problems.append(f"{page}:{start + 1}: a block with commands is neither ```console nor "
                                "marked <!-- not run here: REASON -->")
            continue
        commands = []
        for line in body:
            if line.startswith("$ "):
                commands.append([line[2:], []])
            elif commands and commands[-1][0].endswith("\\") and not commands[-1][1]:
                commands[-1][0] += "\n" + line
            elif commands:
                commands[-1][1].append(line)
            elif line.strip():
                problems.append(f"{page}:{start + 1}: a console block must begin with a \"$ \" command")
        needs = [name for m in marks if (n := NEEDS.match(m)) for name in n.group(1).split()]
        found.append(Block(page, start + 1, commands, VARIES not in marks, needs))
    return found


def matches(expected, actual):
    """Whether actual lines match expected ones, "..." standing for any lines."""
    if not expected:
        return not actual
    if expected[0] == "...":
        return any(matches(expected[1:], actual[k:]) for k in range(len(actual) + 1))
    return bool(actual) and line_matches(expected[0], actual[0]) and matches(expected[1:], actual[1:])


def line_matches(expected, actual):
    pattern = ".*".join(re.escape(part) for part in expected.split("..."))
    return re.fullmatch(pattern, actual) is not None


def script_for(blocks, outputs):
    """One bash script for a page: each command's output to a file of its own, and a mark once it ended."""
    parts = ["set +e", "exec </dev/null"]
    n = 0
    for block in blocks:
        for command, _ in block.commands:
            parts.append(f"{{\n{command}\n}} >{outputs}/{n} 2>&1; : >{outputs}/{n}.done")
            n += 1
    # What a page left running ends with it.
    parts.append("jobs -p | xargs -r kill 2>/dev/null; wait 2>/dev/null; exit 0")
    return "\n".join(parts) + "\n"


def namespaces(own_tmp=True):
    """The command prefix that gives a page its own loopback and process tree, where allowed: as
    root without a user namespace, else in one that keeps the user (a broker started as a mapped
    root would fail to drop its privileges). own_tmp: a /tmp of its own too, which a tree that
    lies under /tmp cannot have (the page would no longer see it)."""
    tail = ["--kill-child", "--mount-proc", "bash", "-c"]
    for flags in (["-npf"], ["-cnpf", "--keep-caps"]):
        prefix = ["unshare", *flags, *tail]
        if shutil.which("unshare") and shutil.which("ip") and \
                subprocess.run(prefix + ["ip link set lo up"], capture_output=True).returncode == 0:
            if not own_tmp:
                return prefix + ['ip link set lo up && exec bash "$0"']
            # A /tmp of its own too, where that may be mounted: /tmp/zds4-link meets no one else's.
            return prefix + ['ip link set lo up && { mount -t tmpfs tmpfs /tmp 2>/dev/null; exec bash "$0"; }']
    return ["bash"]


def run_page(page, blocks, source, build, prefix, skipped):
    failures = []
    # In the build tree, not under /tmp, which a page's namespace may replace.
    with tempfile.TemporaryDirectory(prefix="doc-commands-", dir=build) as work:
        work = Path(work)
        for entry in source.iterdir():
            if entry.name not in ("build", ".git"):
                (work / entry.name).symlink_to(entry)
        (work / "build").mkdir()
        for kind in ("release", "sanitize"):
            (work / "build" / kind).symlink_to(build)
        outputs = work / ".outputs"
        outputs.mkdir()
        script = work / ".page.sh"
        script.write_text(script_for(blocks, outputs))
        environment = {k: v for k, v in os.environ.items() if not k.startswith("ZDS4_")}
        environment["HOME"] = str(work)
        tools = [build / "tools" / "zds4", build / "simulator", build / "tools" / "zds4-gateway"]
        environment["PATH"] = ":".join([*map(str, tools), environment.get("PATH", "/usr/bin:/bin")])
        # A block whose programs this machine lacks is left out, and said so.
        kept = []
        for block in blocks:
            missing = [name for name in block.needs if not shutil.which(name, path=environment["PATH"])]
            if missing:
                skipped.append(f"{page}:{block.line} (no {', '.join(missing)})")
            else:
                kept.append(block)
        blocks = kept
        # A session of its own, so that what a page left behind ends with it where no namespace does it.
        page_run = subprocess.Popen(prefix + [str(script)], cwd=work, env=environment, start_new_session=True)
        try:
            page_run.wait(timeout=PAGE_SECONDS)
        except subprocess.TimeoutExpired:
            os.killpg(page_run.pid, signal.SIGKILL)
            page_run.wait()
        n = 0
        for block in blocks:
            for command, expected in block.commands:
                path = outputs / str(n)
                n += 1
                if path.exists() and not (outputs / f"{n - 1}.done").exists():
                    failures.append(f"{page}:{block.line}: $ {command}\n  did not end within {PAGE_SECONDS} s")
                actual = path.read_text(errors="replace").split("\n") if path.exists() else ["(not run)"]
                if actual and actual[-1] == "":
                    actual.pop()
                shown = [line for line in expected]
                while shown and not shown[-1].strip():
                    shown.pop()
                if block.compare and not matches(shown, actual):
                    failures.append(f"{page}:{block.line}: $ {command}\n  shown:\n    " +
                                    "\n    ".join(shown) + "\n  printed:\n    " + "\n    ".join(actual))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", type=Path, required=True)
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("pages", nargs="*", help="pages to run (default: README.md and docs/*.md)")
    args = parser.parse_args()
    source, build = args.source.resolve(), args.build.resolve()
    pages = [Path(p) for p in args.pages] or [Path("README.md")] + sorted(
        p.relative_to(source) for p in (source / "docs").glob("*.md"))
    problems, failures, skipped = [], [], []
    under_tmp = any(path == Path("/tmp") or Path("/tmp") in path.parents for path in (source, build))
    prefix = namespaces(own_tmp=not under_tmp)
    began = time.monotonic()
    commands = 0
    for page in pages:
        blocks = blocks_of(str(page), (source / page).read_text(), problems)
        if blocks:
            commands += sum(len(b.commands) for b in blocks)
            failures += run_page(str(page), blocks, source, build, prefix, skipped)
    for text in problems + failures:
        print(text, file=sys.stderr)
    own = "own namespaces" if prefix[0] == "unshare" else "no namespaces of its own"
    for text in skipped:
        print(f"doc commands: left out {text}")
    print(f"doc commands: {commands} commands of {len(pages)} pages, {len(failures)} failed, "
          f"{len(problems)} unmarked, {len(skipped)} blocks left out ({time.monotonic() - began:.1f} s, {own})")
    return 1 if problems or failures else 0


if __name__ == "__main__":
    sys.exit(main())
