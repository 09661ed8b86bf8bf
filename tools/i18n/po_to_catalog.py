#!/usr/bin/env python3
"""Compiles the gettext catalogs into the program: a C++ source with one
sorted table per language for platform/translations.cpp to search.
Usage: po_to_catalog.py OUTPUT.cpp LANGUAGE.po..."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from po_files import translations  # noqa: E402


def literal(text):
    """A C++ string literal of `text` in UTF-8; octal escapes, which cannot
    swallow the characters after them as hexadecimal ones can."""
    out = []
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if c in '"\\':
            out.append("\\" + c)
        elif byte < 0x20 or byte == 0x7F:
            out.append(f"\\{byte:03o}")
        else:
            out.append(c)
    return '"' + "".join(out).encode("latin-1").decode("utf-8") + '"'


def main(output, po_files):
    lines = ['#include "platform/translations.h"', "", "namespace {", ""]
    names = []
    for po in sorted(po_files):
        language = Path(po).stem
        entries = sorted(translations(po).items(), key=lambda item: item[0].encode("utf-8"))
        table = f"k{language.capitalize().replace('_', '')}Entries"
        name = f"k{language.capitalize().replace('_', '')}"
        lines.append(f"const CatalogEntry {table}[] = {{")
        lines += [f"    {{{literal(english)}, {literal(translated)}}}," for english, translated in entries]
        # An array needs an element; a catalog with none counts none.
        if not entries:
            lines.append('    {"", ""},')
        lines += ["};", f"const Catalog {name}{{{literal(language)}, {table}, {len(entries)}}};", ""]
        names.append(f"&{name}")
    lines += [
        "} // namespace",
        "",
        "const std::vector<const Catalog*>& BuiltInCatalogs()",
        "{",
        f"    static const std::vector<const Catalog*> catalogs{{{', '.join(names)}}};",
        "    return catalogs;",
        "}",
        "",
    ]
    Path(output).write_text("\n".join(lines), encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
