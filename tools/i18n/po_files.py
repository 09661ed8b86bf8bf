"""Reading gettext catalogs (.po) and the program's texts: what the build
compiles into the program and what the catalog check compares."""

import re
from pathlib import Path

_ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}


def _unquote(literal):
    """The text of one quoted C-style string literal (without its quotes)."""
    out, i = [], 0
    while i < len(literal):
        c = literal[i]
        if c == "\\" and i + 1 < len(literal):
            nxt = literal[i + 1]
            if nxt in _ESCAPES:
                out.append(_ESCAPES[nxt])
                i += 2
                continue
            if nxt in "uU":
                width = 4 if nxt == "u" else 8
                out.append(chr(int(literal[i + 2 : i + 2 + width], 16)))
                i += 2 + width
                continue
            if nxt in "01234567":
                digits = re.match(r"[0-7]{1,3}", literal[i + 1 :]).group(0)
                out.append(chr(int(digits, 8)))
                i += 1 + len(digits)
                continue
        out.append(c)
        i += 1
    return "".join(out)


def read_po(path):
    """The entries of a .po file: a list of dicts with msgid, msgstr, flags
    and the comment lines, the header entry first."""
    entries, entry, field = [], None, None

    def finish():
        if entry is not None and "msgid" in entry:
            entries.append(entry)

    for raw in Path(path).read_text(encoding="utf-8").splitlines():
        line = raw.strip()
        if not line:
            finish()
            entry, field = None, None
            continue
        if entry is None:
            entry = {"flags": set(), "comments": []}
        if line.startswith("#,"):
            entry["flags"].update(f.strip() for f in line[2:].split(","))
        elif line.startswith("#"):
            entry["comments"].append(line)
        elif line.startswith(("msgid ", "msgstr ", "msgctxt ")):
            field, rest = line.split(" ", 1)
            entry[field] = _unquote(rest.strip()[1:-1])
        elif line.startswith('"') and field is not None:
            entry[field] += _unquote(line[1:-1])
    finish()
    return entries


def translations(path):
    """{english: translated} of a .po file: its finished entries only. The
    program looks a text up by its English alone, so an entry with a
    context is none of its own."""
    return {
        e["msgid"]: e["msgstr"]
        for e in read_po(path)
        if e["msgid"] and e.get("msgstr") and "fuzzy" not in e["flags"] and "msgctxt" not in e
    }


def places(text):
    """The places {1}, {2}, … a text has, as a sorted list."""
    return sorted(re.findall(r"\{[0-9]{1,2}\}", text))
