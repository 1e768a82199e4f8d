"""The zip of the older version, as DOMjudge's importer reads it: the
package's files at the zip's root (problem.yaml, .timelimit, data/, ...),
never under a folder. The same files give the same bytes: entries in name
order, one fixed time stamp, fixed permissions, no folder entries."""

import io
import zipfile

STAMP = (2026, 1, 1, 0, 0, 0)


def zipped(files):
    """The zip's bytes of {path within the package: bytes}."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", compression=zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for path in sorted(files):
            entry = zipfile.ZipInfo(path, date_time=STAMP)
            entry.create_system = 3                   # Unix, so that the permissions below count
            entry.external_attr = 0o100644 << 16      # a regular file, rw-r--r--
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, files[path], compresslevel=9)
    return buffer.getvalue()
