#!/usr/bin/env python3
"""Holds every release artefact in dist/ to the one version, the project's
(project(ZDS4 VERSION ...) in CMakeLists.txt), read from each artefact as its
users' tools read it: the Debian packages' fields, the library's soname and
file name, the tools' --version, the wheel's name, METADATA and
zds4.__version__, the .nupkg's manifest and the version resources of its
Windows DLLs, the Windows SDK zip and the MSI's ProductVersion where they have
been built, and the change log's section. Prints one line per artefact.

    check-versions.py [DIST]
"""

import re
import struct
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[1]
failures = []


def project_version():
    match = re.search(r"^project\(ZDS4 VERSION ([0-9.]+)", (SOURCE / "CMakeLists.txt").read_text(), re.M)
    return match.group(1)


def check(what, found, expected):
    if found == expected:
        print(f"  {what}: {found}")
    else:
        failures.append(f"{what}: {found!r}, not {expected!r}")
        print(f"  {what}: {found!r} -- WRONG, expected {expected!r}")


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout.strip()


def pe_file_version(data):
    """FILEVERSION of a Windows DLL's version resource (VS_FIXEDFILEINFO)."""
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return None
    most, least = struct.unpack_from("<II", data, at + 8)
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"


def each(dist, pattern, what):
    """The artefacts of one kind, each named as it is checked; none is a failure."""
    found = sorted(dist.glob(pattern))
    if not found:
        failures.append(f"no {what} in dist/")
    for path in found:
        print(path.name)
        yield path


def debs(dist, version, work):
    for deb in each(dist, "*.deb", "Debian package"):
        check("Version field", run("dpkg-deb", "-f", str(deb), "Version"), version)
        check("file name", deb.name.split("_")[1], version)
        run("dpkg-deb", "-x", str(deb), str(work / "root"))
    root = work / "root"
    libraries = sorted(root.glob("usr/lib/*/libZDS4_DLL.so.*.*"))
    for library in libraries:
        check(f"library file {library.name}", library.name.removeprefix("libZDS4_DLL.so."), version)
        soname = re.search(r"\(SONAME\)\s+Library soname: \[(.*)\]", run("readelf", "-d", str(library))).group(1)
        check("soname", soname, "libZDS4_DLL.so." + version.split(".")[0])
    if libraries:
        environment = {"LD_LIBRARY_PATH": str(libraries[0].parent), "PATH": "/usr/bin:/bin"}
        for tool in ("zds4", "zds4-sim", "zds4-gateway"):
            program = root / "usr" / "bin" / tool
            if program.exists():
                check(f"{tool} --version", run(str(program), "--version", env=environment), f"{tool} {version}")
            else:
                failures.append(f"{tool} is in no Debian package")


def wheel(dist, version):
    for path in each(dist, "zds4-*.whl", "wheel"):
        check("file name", path.name.split("-")[1], version)
        with zipfile.ZipFile(path) as archive:
            (info,) = [n for n in archive.namelist() if n.endswith(".dist-info/METADATA")]
            metadata = archive.read(info).decode()
            check("METADATA Version", re.search(r"^Version: (.*)$", metadata, re.M).group(1), version)
            module = archive.read("zds4/_version.py").decode()
            check("zds4.__version__", re.search(r'__version__ = "(.*)"', module).group(1), version)


def nupkg(dist, version):
    for path in each(dist, "Korveth.Zds4.*.nupkg", ".nupkg"):
        check("file name", path.name.removeprefix("Korveth.Zds4.").removesuffix(".nupkg"), version)
        with zipfile.ZipFile(path) as archive:
            manifest = archive.read("Korveth.Zds4.nuspec").decode()
            check("nuspec version", re.search(r"<version>(.*)</version>", manifest).group(1), version)
            for rid in ("win-x86", "win-x64"):
                data = archive.read(f"runtimes/{rid}/native/ZDS4_DLL.dll")
                check(f"{rid} ZDS4_DLL.dll version resource", pe_file_version(data), version)
            with tempfile.NamedTemporaryFile(suffix=".dll") as assembly:
                assembly.write(archive.read("lib/netstandard2.0/Korveth.Zds4.dll"))
                assembly.flush()
                listed = run("monodis", "--assembly", assembly.name)
                check("AssemblyVersion", re.search(r"^Version:\s+(\S+)", listed, re.M).group(1), version)


def windows(dist, version):
    """Made by the Windows packaging; said, not failed, when it is not there."""
    archives = sorted(dist.glob("zds4-sdk-*-windows.zip"))
    msis = sorted(dist.glob("zds4-*.msi"))
    if not archives:
        print("Windows SDK zip: not in dist/ (scripts/package-windows.sh makes it), not checked")
    for path in archives:
        print(path.name)
        check("file name", path.name.removeprefix("zds4-sdk-").removesuffix("-windows.zip"), version)
        with zipfile.ZipFile(path) as archive:
            for name in archive.namelist():
                if name.endswith("/ZDS4_DLL.dll"):
                    check(f"{name} version resource", pe_file_version(archive.read(name)), version)
    if not msis:
        print("MSI: not in dist/ (scripts/package-windows.sh makes it), not checked")
    for path in msis:
        print(path.name)
        check("file name", path.name.removeprefix("zds4-").removesuffix(".msi"), version)
        properties = run("msiinfo", "export", str(path), "Property")
        check("ProductVersion", re.search(r"^ProductVersion\t(.*)$", properties, re.M).group(1), version)


def main():
    dist = Path(sys.argv[1] if len(sys.argv) > 1 else SOURCE / "dist").resolve()
    version = project_version()
    print(f"version {version} (CMakeLists.txt)")
    changelog = (SOURCE / "CHANGELOG.md").read_text()
    check("CHANGELOG.md section", version if re.search(rf"^## {re.escape(version)} - \d{{4}}-\d\d-\d\d$",
                                                        changelog, re.M) else None, version)
    with tempfile.TemporaryDirectory() as work:
        for artefacts in (lambda: debs(dist, version, Path(work)), lambda: wheel(dist, version),
                          lambda: nupkg(dist, version), lambda: windows(dist, version)):
            try:
                artefacts()
            except (KeyError, ValueError, AttributeError, OSError, subprocess.CalledProcessError) as e:
                # A file or field that is not where its users' tools look is a failure too.
                failures.append(f"unreadable: {e!r}")
                print(f"  unreadable: {e!r}")
    if failures:
        print("check-versions: FAILED:\n  " + "\n  ".join(failures), file=sys.stderr)
        return 1
    print(f"check-versions: every artefact is version {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
